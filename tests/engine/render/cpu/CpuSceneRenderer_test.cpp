// The CPU scene renderer's frames gathered while the frame before is still set up and drawn.
#include "engine/render/cpu/CpuSceneRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// A street seen from above: baked scenery (a row of houses), moving shapes with their shadows, the
// ground and the sky.
const char* kStreet = R"({"objects": [
    {"name": "Eye", "position": [0, 8, -14], "rotation": [25, 0, 0],
        "components": [{"type": "Camera", "farClipPlane": 200}]},
    {"name": "Ground", "components": [{"type": "ShapeRenderer", "shape": "plane", "size": [200, 1, 200],
        "color": [0.45, 0.5, 0.4]}]},
    {"name": "Houses", "components": [{"type": "StaticGeometry"}], "children": [
        {"name": "House1", "position": [-6, 2, 6], "components": [{"type": "ShapeRenderer", "shape": "box",
            "size": [4, 4, 4], "color": [0.8, 0.4, 0.3]}]},
        {"name": "House2", "position": [0, 3, 10], "components": [{"type": "ShapeRenderer", "shape": "box",
            "size": [4, 6, 4], "color": [0.7, 0.7, 0.6]}]},
        {"name": "House3", "position": [6, 2, 6], "components": [{"type": "ShapeRenderer", "shape": "cylinder",
            "size": [3, 4, 3], "color": [0.3, 0.4, 0.7]}]}]},
    {"name": "Walker", "position": [-2, 1, 0], "components": [{"type": "ShapeRenderer", "shape": "capsule",
        "size": [1, 2, 1], "color": [0.2, 0.3, 0.8]}]},
    {"name": "Ball", "position": [2, 1, -2], "components": [{"type": "ShapeRenderer", "shape": "sphere",
        "size": [2, 2, 2], "color": [0.9, 0.8, 0.1]}]}
]})";

class CpuSceneRendererTest : public tests::EngineFixture {
  protected:
    static constexpr glm::ivec2 kSize{400, 250};
    void SetUp() override {
        writeScene("Street", kStreet);
        ASSERT_TRUE(engine().scenes().loadNow("Street"));
    }
    engine::CameraView view() {
        return {*engine().render().activeCamera(), static_cast<float>(kSize.x) / static_cast<float>(kSize.y)};
    }
    void prepare(engine::CpuSceneRenderer& renderer) {
        renderer.prepare(kSize, view(), engine().render().sceneItems(), engine::ShadowMode::Blob, {});
    }
    // The street as it stands, drawn on its own on the caller's thread.
    Pixels alone(engine::CpuRaster::Path path = engine::CpuRaster::bestPath()) {
        engine::CpuSceneRenderer renderer(0, path);
        Pixels pixels(static_cast<std::size_t>(kSize.x) * kSize.y);
        prepare(renderer);
        renderer.finish(pixels.data(), kSize.x);
        return pixels;
    }
    // The next state of the street: the walker moves, the ball is baked into the scenery.
    void change() {
        world().findObject("Walker")->transform().setPosition({1, 1, 2});
        engine().render().markStatic(*world().findObject("Ball")->getComponent<engine::ShapeRenderer>());
    }
};

// The next frame is gathered, and its scenery baked anew, while the drawing threads set up and draw
// the one before: each comes out as it does drawn on its own.
TEST_F(CpuSceneRendererTest, GathersTheNextFrameWhileOneIsDrawn) {
    const Pixels first = alone();
    change();
    const Pixels second = alone();
    ASSERT_NE(first, second);
    restart();
    SetUp();
    engine::CpuSceneRenderer renderer(2);
    Pixels a(first.size()), b(first.size());
    prepare(renderer);
    renderer.start(a.data(), kSize.x);
    change();
    prepare(renderer);
    renderer.start(b.data(), kSize.x);
    renderer.wait();
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    EXPECT_GT(renderer.triangles(), 0);
}

// The scene's triangles, shadows and sky come out the same by every path the processor runs.
TEST_F(CpuSceneRendererTest, EveryPathDrawsTheStreetAlike) {
    const Pixels scalar = alone(engine::CpuRaster::Path::Scalar);
    for (const auto path : {engine::CpuRaster::Path::Sse2, engine::CpuRaster::Path::Avx2}) {
        if (engine::CpuRaster::runs(path)) {
            EXPECT_EQ(alone(path), scalar) << static_cast<int>(path);
        }
    }
}

}  // namespace
