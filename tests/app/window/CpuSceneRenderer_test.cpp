/*
 * Draws one known scene at 640x360 on the CPU and compares the picture with listed sample colours,
 * with itself under another number of threads, and with OpenGL's. The fixture loads the scene
 * before each test, and the CPU pictures all come from one helper that also checks how many items
 * were drawn. Colours are compared by their most different channel.
 */
#include "engine/render/cpu/CpuSceneRenderer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StageScene.h"

namespace {

using engine::Image;

class CpuStageTest : public tests::EngineFixture {
  protected:
    void SetUp() override {
        writeScene("Stage", tests::kStageScene);
        ASSERT_TRUE(engine().scenes().loadNow("Stage"));
        engine().render().setScreenSize(640, 360);
    }
    // Needs the scene loaded, since it dereferences the active camera. The ratio is divided as
    // floats: whole numbers would give 1 instead of about 1.78.
    engine::CameraView view() { return {*engine().render().activeCamera(), 640.0f / 360.0f}; }

    // The known scene drawn on the CPU, with `helpers` threads beside the caller, as RGBA.
    Image drawStage(int helpers) {
        engine::CpuSceneRenderer renderer(helpers);
        std::vector<std::uint32_t> pixels(640 * 360);
        renderer.drawScene({640, 360}, view(), engine().render().sceneItems(), engine::ShadowMode::Blob,
                           {0, 8, 16}, pixels.data(), 640);
        EXPECT_EQ(renderer.drawn(), 4);
        Image image(640, 360);
        for (int i = 0; i < 640 * 360; ++i) {
            // Red sits in the lowest byte, so 0x80402010 unpacks to 0x10, 0x20, 0x40, 0x80.
            // Shifting keeps this independent of the machine's byte order.
            for (int c = 0; c < 4; ++c)
                image.data()[i * 4 + c] = static_cast<std::uint8_t>(pixels[i] >> (8 * c));
        }
        return image;
    }
};

// The largest difference in any channel, alpha included: (10, 20, 30, 255) against (12, 15, 30,
// 255) gives 5.
int distance(Image::Pixel a, Image::Pixel b) {
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
    return d;
}

TEST_F(CpuStageTest, DrawsTheKnownSceneWithTheColoursItsLightAndFogGive) {
    const Image image = drawStage(1);
    for (const auto& p : tests::kStagePixels) {
        // Sample points are fractions of the picture, so (0.5, 0.25) reads pixel (320, 90).
        const Image::Pixel got = image.at(static_cast<int>(p.at.x * 640), static_cast<int>(p.at.y * 360));
        EXPECT_LE(distance(got, p.color), tests::kStageTolerance) << p.what;
    }
}

// However many threads share the tiles, each pixel comes out the same.
TEST_F(CpuStageTest, ThreadsDrawTheSamePixels) {
    const Image alone = drawStage(0), shared = drawStage(3);
    int apart = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) apart += alone.at(x, y) != shared.at(x, y);
    }
    EXPECT_EQ(apart, 0);
}

// The window draws on the CPU where OpenGL is a software rasterizer: the picture is OpenGL's but for
// the odd pixel along an edge.
TEST_F(CpuStageTest, AgreesWithOpenGl) {
    // Must be set before the window is made, as SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log windowLog;
    engine::SdlWindow window({"test", 640, 360, false, false, engine::WindowRenderer::OpenGl}, windowLog);
    engine::GlRenderer gl(window.gles());
    gl.drawScene({640, 360}, view(), engine().render().sceneItems());
    const Image byGl = engine::GlRenderer::readPixels({640, 360});
    const Image byCpu = drawStage(1);
    long apart = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x)
            apart += distance(byGl.at(x, y), byCpu.at(x, y)) > tests::kStageTolerance;
    }
    // Fewer than 230 of the 230400 pixels may be off by more than the tolerance.
    EXPECT_LT(apart, 640 * 360 / 1000) << apart << " pixels differ";
}

}  // namespace
