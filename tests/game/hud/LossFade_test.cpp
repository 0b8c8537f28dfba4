// The loss screen's way in, at a standing game time as after a loss: the shade comes from a red
// flash to its own colour and alpha, the title from twice its size, the other texts after the
// title; the buttons stand as they are, pressable from the first frame; every value ends exactly as
// the scene has it, and a screen hidden half way in comes back whole and starts afresh.

#include "game/hud/LossFade.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

const char* const kScreen = R"({ "objects": [
    { "name": "LossPanel", "active": false, "components": [ { "type": "Canvas", "sortOrder": 30 } ],
      "children": [
        { "name": "LossShade", "components": [
            { "type": "Panel", "size": [1280, 720], "color": [0.05, 0.02, 0.02], "alpha": 0.75 } ] },
        { "name": "LossTitle", "components": [ { "type": "Text", "text": "Wasted", "fontSize": 72 } ] },
        { "name": "LossText", "components": [ { "type": "Text", "text": "Too long.", "alpha": 0.9 } ] },
        { "name": "LossMenuButton", "components": [ { "type": "Button", "label": "Menu" } ] },
        { "name": "LossFade", "components": [
            { "type": "LossFade", "panel": "LossPanel", "shade": "LossShade", "title": "LossTitle",
              "seconds": 1.0 } ] } ] }
  ] })";

class LossFadeTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Yard", kScreen);
        start("Yard");
        frame();
        engine().time().setTimeScale(0);
    }
    void show(bool on) { object("LossPanel").setActive(on); }
    LossFade& fade() { return *object("LossPanel/LossFade").getComponent<LossFade>(); }
    engine::Panel& shade() { return *object("LossPanel/LossShade").getComponent<engine::Panel>(); }
    engine::Text& title() { return *object("LossPanel/LossTitle").getComponent<engine::Text>(); }
    engine::Text& line() { return *object("LossPanel/LossText").getComponent<engine::Text>(); }
    engine::Button& button() { return *object("LossPanel/LossMenuButton").getComponent<engine::Button>(); }
    // Frames until the way in has gone `share` of its length.
    void runTo(float share) {
        for (int guard = 0; fade().progress() < share; ++guard) {
            ASSERT_LT(guard, 1000) << "the fade does not run at a standing game time";
            frame();
        }
    }
    void expectWhole() {
        EXPECT_FLOAT_EQ(shade().alpha, 0.75f);
        EXPECT_FLOAT_EQ(shade().color.r, 0.05f);
        EXPECT_FLOAT_EQ(title().alpha, 1.0f);
        EXPECT_EQ(title().fontSize, 72);
        EXPECT_FLOAT_EQ(line().alpha, 0.9f);
        EXPECT_FLOAT_EQ(button().alpha, 1.0f);
    }
};

TEST_F(LossFadeTest, StartsFromARedFlashWithEverythingShownAndPressable) {
    show(true);
    EXPECT_FLOAT_EQ(shade().alpha, 0.0f);
    EXPECT_GT(shade().color.r, 0.5f);
    EXPECT_EQ(title().fontSize, 144);
    EXPECT_FLOAT_EQ(title().alpha, 0.0f);
    EXPECT_FLOAT_EQ(line().alpha, 0.0f);
    EXPECT_FLOAT_EQ(button().alpha, 1.0f);
    frame();
    EXPECT_TRUE(shade().visible());
    EXPECT_TRUE(title().visible());
    EXPECT_TRUE(button().pressable());
}

TEST_F(LossFadeTest, TheShadeLeadsTheTitleWhichLeadsTheRest) {
    show(true);
    runTo(0.4f);
    // The shade more than half way, the title on its way and shrinking, the rest not yet begun.
    EXPECT_GT(shade().alpha, 0.75f * 0.5f);
    EXPECT_LT(shade().alpha, 0.75f);
    EXPECT_GT(title().alpha, 0.0f);
    EXPECT_LT(title().alpha, 1.0f);
    EXPECT_GT(title().fontSize, 72);
    EXPECT_LT(title().fontSize, 144);
    EXPECT_FLOAT_EQ(line().alpha, 0.0f);
    runTo(0.75f);
    EXPECT_FLOAT_EQ(title().alpha, 1.0f);
    EXPECT_GT(line().alpha, 0.0f);
    EXPECT_LT(line().alpha, 0.9f);
    runTo(1.0f);
    expectWhole();
}

TEST_F(LossFadeTest, HiddenHalfWayItIsWholeAgainAndStartsAfreshWhenShown) {
    show(true);
    runTo(0.5f);
    show(false);
    expectWhole();
    show(true);
    EXPECT_FLOAT_EQ(fade().progress(), 0.0f);
    EXPECT_FLOAT_EQ(shade().alpha, 0.0f);
    runTo(1.0f);
    expectWhole();
}

}  // namespace
}  // namespace game::testing
