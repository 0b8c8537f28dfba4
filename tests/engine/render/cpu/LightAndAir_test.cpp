// The sky and the shadows of the CPU frame, read back from its pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cpu/CpuSceneRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Image;
using engine::ShadowMode;

// Someone standing on a wide ground, seen from behind and above, with open sky over the horizon.
const char* kStandingScene = R"({"objects": [
    {"name": "Eye", "position": [0, 3, -8], "rotation": [15, 0, 0],
        "components": [{"type": "Camera", "farClipPlane": 300}]},
    {"name": "Ground", "components": [{"type": "ShapeRenderer", "shape": "plane", "size": [400, 1, 400],
        "color": [0.5, 0.5, 0.45]}]},
    {"name": "Walker", "position": [0, 1, 0], "components": [{"type": "ShapeRenderer", "shape": "capsule",
        "size": [1, 2, 1], "color": [0.2, 0.3, 0.8]}]}
]})";

class LightAndAirTest : public tests::EngineFixture {
  protected:
    void SetUp() override {
        writeScene("Standing", kStandingScene);
        ASSERT_TRUE(engine().scenes().loadNow("Standing"));
        engine().render().setScreenSize(640, 360);
    }
    Image frameWith(ShadowMode shadows) {
        const engine::CameraView view(*engine().render().activeCamera(), 640.0f / 360.0f);
        engine::CpuSceneRenderer renderer(0);
        std::vector<std::uint32_t> pixels(640 * 360);
        renderer.drawScene({640, 360}, view, engine().render().sceneItems(), shadows, {0, 8, 16},
                           pixels.data(), 640);
        Image image(640, 360);
        std::memcpy(image.data(), pixels.data(), pixels.size() * sizeof(std::uint32_t));
        return image;
    }
    // The pixel where a point of the world lands.
    Image::Pixel at(const Image& image, glm::vec3 world) {
        const engine::Camera& camera = *engine().render().activeCamera();
        const engine::CameraView view(camera, 640.0f / 360.0f);
        const glm::vec4 clip = view.viewProjection() * glm::vec4(world, 1);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * image.width());
        const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * image.height());
        EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width() && y < image.height()) << "off the screen";
        return image.at(std::clamp(x, 0, image.width() - 1), std::clamp(y, 0, image.height() - 1));
    }
    static int brightness(Image::Pixel p) { return p.r + p.g + p.b; }
};

TEST_F(LightAndAirTest, TheSkyDeepensFromTheHorizonToTheTop) {
    const Image image = frameWith(ShadowMode::Blob);
    const Image::Pixel top = image.at(320, 2);
    const Image::Pixel low = image.at(320, 92);  // just above the horizon
    EXPECT_LT(top.r, low.r - 20) << "the top is deeper";
    EXPECT_GT(top.b - top.r, low.b - low.r) << "and bluer";
    // Below the horizon the far ground is in the fog, close to the sky's colour at the horizon.
    const Image::Pixel far = at(image, {0, 0, 280});
    EXPECT_NEAR(far.r, low.r, 25);
}

TEST_F(LightAndAirTest, AShadowLiesUnderWhatStandsUnlessShadowsAreOff) {
    // The ground just in front of the walker's feet, and as far out to the side.
    const glm::vec3 underFoot{0, 0, -0.6f};
    const glm::vec3 beside{3, 0, -0.6f};
    for (ShadowMode mode : {ShadowMode::Blob, ShadowMode::Map}) {
        const Image image = frameWith(mode);
        EXPECT_LT(brightness(at(image, underFoot)), brightness(at(image, beside)) - 40)
            << "shadow mode " << static_cast<int>(mode);
    }
    const Image off = frameWith(ShadowMode::Off);
    EXPECT_NEAR(brightness(at(off, underFoot)), brightness(at(off, beside)), 6);
}

}  // namespace
