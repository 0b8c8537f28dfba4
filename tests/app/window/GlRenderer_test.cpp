/*
 * Draws with OpenGL into an offscreen SDL window and judges the pixels read back. One test
 * compares them with the known colours of the stage scene, another with the headless frame of the
 * same scene, and the last builds the shaders in an OpenGL ES context. The window comes first in
 * each test because it brings the context that the renderer and readPixels() work in, and it must
 * outlive both.
 */
#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/draw/HeadlessFrame.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlProgram.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StageScene.h"

namespace {

using engine::Image;

class GlStageTest : public tests::EngineFixture {
  protected:
    // SDL reads this variable when its video starts, so it is set before a test body creates its
    // window. The final 1 replaces a value already in the environment.
    GlStageTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // The known scene, drawn by OpenGL into a window of 640x360.
    Image drawStage(engine::SdlWindow& window) {
        writeScene("Stage", tests::kStageScene);
        EXPECT_TRUE(engine().scenes().loadNow("Stage"));
        engine().render().setScreenSize(640, 360);
        engine::GlRenderer renderer(window.gles());
        // The aspect is divided as floats, giving about 1.78; whole numbers would give 1 and
        // stretch the picture.
        const engine::CameraView view(*engine().render().activeCamera(), 640.0f / 360.0f);
        renderer.drawScene({640, 360}, view, engine().render().sceneItems());
        EXPECT_EQ(renderer.drawn(), 4);
        // The pixels are read before the local renderer is destroyed, while the frame it drew is
        // still in the window's buffer.
        return engine::GlRenderer::readPixels({640, 360});
    }
    engine::Log windowLog;
};

// The largest difference in red, green or blue, with alpha left out. For (10, 20, 30) and (12, 15,
// 30) it is 5, so one channel that is far off is not averaged away by the others.
int distance(Image::Pixel a, Image::Pixel b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
    return d;
}

TEST_F(GlStageTest, DrawsTheKnownSceneWithTheColoursItsLightAndFogGive) {
    engine::SdlWindow window({"test", 640, 360, false, false, engine::WindowRenderer::OpenGl}, windowLog);
    const Image image = drawStage(window);
    for (const auto& p : tests::kStagePixels) {
        const Image::Pixel got = image.at(static_cast<int>(p.at.x * 640), static_cast<int>(p.at.y * 360));
        EXPECT_LE(distance(got, p.color), tests::kStageTolerance) << p.what;
    }
}

// The headless frame stands in for the window's: both show the same picture, but for the odd
// pixel along an edge.
TEST_F(GlStageTest, AgreesWithTheHeadlessFrame) {
    engine::SdlWindow window({"test", 640, 360, false, false, engine::WindowRenderer::OpenGl}, windowLog);
    const Image gl = drawStage(window);
    // Installed after the OpenGL drawing, on the same engine, so the headless frame finds the
    // scene and the 640x360 screen that drawStage() set up.
    engine().render().setFrameDrawer([this] { return std::make_unique<app::HeadlessFrame>(engine().log()); });
    const Image software = engine().render().headlessFrame();
    int samples = 0, apart = 0;
    // Samples the middle of each 8x8 block: 80 columns by 45 rows make 3600 samples, so fewer than
    // 72 may differ.
    for (int y = 4; y < 360; y += 8) {
        for (int x = 4; x < 640; x += 8) {
            ++samples;
            apart += distance(gl.at(x, y), software.at(x, y)) > tests::kStageTolerance;
        }
    }
    EXPECT_LT(apart, samples / 50) << apart << " of " << samples << " sampled pixels differ";
}

// The shaders are written for both desktop OpenGL and OpenGL ES; an ES context proves the second.
TEST_F(GlStageTest, TheShadersAlsoBuildAsGlslEs) {
    engine::SdlWindow window({"test", 64, 64, false, false, engine::WindowRenderer::OpenGl}, windowLog);
    ASSERT_FALSE(window.gles());
    // SDL applies these attributes when it creates a window and its context, so they come before
    // both. The first window stays alive meanwhile and keeps SDL's video running.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* es = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    ASSERT_NE(es, nullptr);
    // Creating the context also makes it current, so the renderer and the program below are built
    // in the ES context.
    SDL_GLContext context = SDL_GL_CreateContext(es);
    if (!context) {
        SDL_DestroyWindow(es);
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
    }
    EXPECT_NO_THROW(engine::GlRenderer renderer(true));
    // Broken source must throw; otherwise the renderer's success above would prove nothing about
    // its shaders.
    EXPECT_THROW(engine::GlProgram("void main() { nonsense; }", "void main() {}", true), std::runtime_error);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(es);
}

}  // namespace
