/*
 * Draws whole frames without a window and checks chosen pixels of the images that come back. The
 * tests write a scene, load it, install the headless drawer with useHeadlessFrames() and then call
 * headlessFrame(), which uses the loaded scene, the screen size and the GUI labels as they stand
 * at that moment. The known stage scene covers the 3D picture at two scales, and a plain black
 * panel covers the order in which sky, world names, widgets and screen labels are laid over each
 * other.
 */
#include "app/draw/HeadlessFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StageScene.h"

namespace {

using engine::Image;

class HeadlessFrameTest : public tests::EngineFixture {
  protected:
    engine::RenderSystem& render() { return engine().render(); }
    // The render system is handed a factory, not a drawer, and the lambda builds a HeadlessFrame
    // when called. It captures the fixture to reach the engine's log, so it must not be called
    // after the fixture is gone.
    void useHeadlessFrames() {
        render().setFrameDrawer([this] { return std::make_unique<app::HeadlessFrame>(engine().log()); });
    }
    // Linux keeps one directory per live thread under /proc/self/task, so the number of entries is
    // the number of threads at this moment. A thread that began and ended between two counts would
    // not show.
    static long threads() {
        long n = 0;
        for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        return n;
    }
};

// The scene at its 3D scale, stretched over the screen below full scale, with the light and fog
// of the window's frame; drawn on the calling thread, with no thread of its own.
TEST_F(HeadlessFrameTest, DrawsTheKnownSceneAtItsScaleOnTheCallingThread) {
    writeScene("Stage", tests::kStageScene);
    ASSERT_TRUE(engine().scenes().loadNow("Stage"));
    render().setScreenSize(640, 360);
    useHeadlessFrames();
    // Counted after the engine is up and the scene loaded, so threads that already run are in both
    // counts and only one left by the drawing would make a difference.
    const long before = threads();
    for (const float scale : {1.0f, 0.5f}) {
        engine::RenderSettings settings = render().settings();
        // Only the 3D scale changes: at 0.5 the image must still measure 640x360 and match the
        // same pixels within the same tolerance.
        settings.resolutionScale = scale;
        render().setSettings(settings);
        const Image image = render().headlessFrame();
        ASSERT_EQ(image.width(), 640);
        ASSERT_EQ(image.height(), 360);
        for (const auto& p : tests::kStagePixels) {
            // The stage's points are fractions of the screen, so x = 0.5 reads column 320. A
            // fraction of 1 would fall just past the last column.
            const Image::Pixel got = image.at(static_cast<int>(p.at.x * 640), static_cast<int>(p.at.y * 360));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], p.color[c], tests::kStageTolerance) << p.what << " at scale " << scale;
            EXPECT_EQ(got.a, 255);
        }
        // The ball stands left of the crate.
        EXPECT_GT(image.at(200, 180).b, 100) << scale;
    }
    EXPECT_EQ(threads(), before);
}

TEST_F(HeadlessFrameTest, WithoutACameraTheFrameIsSkyUnderTheWidgetsAndLabels) {
    writeScene("Hud", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Plate", "components": [{"type": "Panel", "anchor": "top-left", "offset": [0, 0],
            "size": [640, 360], "color": [0, 0, 0], "alpha": 1}]}]}]})");
    // No screen size is set in this test, so the frame has its starting width of 1280. The 640x360
    // panel leaves the right half free for the sky and the label.
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    engine::GuiLabel label;
    label.x = 700;
    label.y = 400;
    label.w = 500;
    label.h = 100;
    label.text = "HELLO";
    label.style.fontSize = 80;
    label.style.color = {1, 0, 0, 1};
    engine().ui().label(label);
    useHeadlessFrames();
    const Image image = render().headlessFrame();
    ASSERT_EQ(image.width(), 1280);
    EXPECT_EQ(image.at(100, 100), (Image::Pixel{0, 0, 0, 255}));  // the panel, on the reference screen
    EXPECT_EQ(image.at(1200, 100), (Image::Pixel{153, 191, 230, 255}));
    int red = 0;
    for (int y = 400; y < 500; ++y) {
        // Adds 1 for each pixel that is exactly opaque red. Glyph edges blended with the sky do
        // not count, so the limit below is well under the label's 500x100 area.
        for (int x = 700; x < 1200; ++x) red += image.at(x, y) == Image::Pixel{255, 0, 0, 255};
    }
    EXPECT_GT(red, 500) << "the label's text is drawn";
}

// A name in the world lies under the widgets; a screen label (the frame rate) over them.
TEST_F(HeadlessFrameTest, NamesInTheWorldLieUnderThePanelsAndScreenLabelsOverThem) {
    writeScene("Hud", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Plate", "components": [{"type": "Panel", "anchor": "top-left", "offset": [0, 0],
            "size": [640, 360], "color": [0, 0, 0], "alpha": 1}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    useHeadlessFrames();
    // Draws one frame with the same red label each time, with only inWorld different, and counts
    // its pure red pixels. The label covers x 50 to 549 and y 50 to 149, wholly inside the opaque
    // panel, so a label beneath the panel must leave no red at all.
    const auto redOver = [&](bool inWorld) {
        engine().ui().beginGui();
        engine::GuiLabel label;
        label.x = 50;
        label.y = 50;
        label.w = 500;
        label.h = 100;
        label.text = "HELLO";
        label.style.fontSize = 80;
        label.style.color = {1, 0, 0, 1};
        label.inWorld = inWorld;
        engine().ui().label(label);
        const Image image = render().headlessFrame();
        int red = 0;
        for (int y = 50; y < 150; ++y) {
            for (int x = 50; x < 550; ++x) red += image.at(x, y) == Image::Pixel{255, 0, 0, 255};
        }
        return red;
    };
    EXPECT_EQ(redOver(true), 0);
    EXPECT_GT(redOver(false), 500);
}

}  // namespace
