// The frame-rate overlay: the label's rectangle and style for a screen's height, the average that
// settles at the real frame time, the rate at time scale 0, and no label while the object is off.

#include "game/hud/FPSdisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

struct Screen {
    int width, height;
    float rectHeight;
    int fontSize;
};
// Rectangle: two hundredths of the height, rounded down; font: five hundredths.
constexpr Screen kScreens[] = {
    {1920, 1080, 21, 54}, {1280, 720, 14, 36}, {3840, 2160, 43, 108}, {640, 49, 0, 2}, {1, 1, 0, 0}};

TEST(FPSdisplayLabel, RectangleAndStyleFollowTheScreenHeight) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const engine::GuiLabel l = FPSdisplay::labelFor(0.02f, s.width, s.height);
        EXPECT_EQ(l.x, 0);
        EXPECT_EQ(l.y, 0);
        EXPECT_EQ(l.w, static_cast<float>(s.width));
        EXPECT_EQ(l.h, s.rectHeight);
        EXPECT_EQ(l.style.fontSize, s.fontSize);
        EXPECT_EQ(l.style.alignment, "upper-left");
        EXPECT_EQ(l.style.color, glm::vec4(0, 0, 0.5f, 1));
    }
}

TEST(FPSdisplayLabel, AFrameTimeOfZeroReadsAsAnInfiniteRate) {
    EXPECT_EQ(FPSdisplay::labelFor(0, 1280, 720).text, "0.0 ms (Infinity fps)");
}

class FPSdisplayTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Level", R"({ "objects": [ { "template": "Fps" } ] })");
        // Off by default: the player switches it on in the settings.
        seedStore({{"settings.showFps", 1}});
        start("Level");
    }
    std::string text() {
        const auto& labels = engine().ui().labels();
        return labels.size() == 1 ? labels[0].text : "labels: " + std::to_string(labels.size());
    }
    float average() { return object("Fps").getComponent<FPSdisplay>()->deltaTime; }
};

TEST_F(FPSdisplayTest, ASteadyFiftyFramesASecondSettlesAfterReadingHigh) {
    // The fixture's frames are 0.02 s: 50 a second.
    frame();
    EXPECT_EQ(text(), "2.0 ms (500 fps)") << "the average starts at 0 and moves a tenth of the way";
    frame();
    EXPECT_EQ(text(), "3.8 ms (263 fps)");
    frames(200);
    EXPECT_EQ(text(), "20.0 ms (50 fps)");
    EXPECT_NEAR(average(), 0.02f, 1e-6);
}

TEST_F(FPSdisplayTest, AtTimeScaleZeroTheRateGrowsWithoutBound) {
    frames(100);
    engine().time().setTimeScale(0);
    float last = 1 / average();
    for (int i = 0; i < 50; ++i) {
        frame();
        const float rate = 1 / average();
        ASSERT_GT(rate, last) << "frame " << i;
        last = rate;
    }
    EXPECT_GT(last, 5000.0f);
    frames(2000);  // the average reaches 0
    EXPECT_EQ(text(), "0.0 ms (Infinity fps)");
}

TEST_F(FPSdisplayTest, NoLabelWhileTheObjectIsInactive) {
    object("Fps").setActive(false);
    frame();
    EXPECT_TRUE(engine().ui().labels().empty());
}

TEST_F(FPSdisplayTest, TheLabelSpansTheScreenItIsDrawnOn) {
    engine().render().setScreenSize(1920, 1080);
    frame();
    ASSERT_EQ(engine().ui().labels().size(), 1u);
    const auto& l = engine().ui().labels()[0];
    EXPECT_EQ(l.w, 1920);
    EXPECT_EQ(l.h, 21);
    EXPECT_EQ(l.style.fontSize, 54);
}

}  // namespace
}  // namespace game::testing
