// The controls help lies over the HUD but under every panel the player opens, so that it never
// hides the pause, settings, shop or loss panels' buttons; at the first start it waits for a level.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

class ControlsHelpTest : public GameFixture {
  protected:
    int order(const char* name) {
        const auto* canvas = object(name).getComponent<engine::Canvas>();
        EXPECT_NE(canvas, nullptr) << name;
        return canvas ? canvas->sortOrder : 0;
    }
};

TEST_F(ControlsHelpTest, LiesOverTheHudAndUnderThePanelsThePlayerOpens) {
    start("City");
    const int help = order("ControlsOverlay");
    for (const char* below : {"Hud", "MinimapCanvas"}) EXPECT_LT(order(below), help) << below;
    for (const char* above : {"ShopCanvas", "PauseCanvas", "SettingsCanvas", "LossWarning", "LossPanel"})
        EXPECT_GT(order(above), help) << above;
}

// At the very first start the help waits for the first level: on the menu it would lie over the
// menu's panels.
TEST_F(ControlsHelpTest, AtTheFirstStartShowsInTheTownButNotOnTheMenu) {
    start("ToMenu");
    EXPECT_FALSE(object("ControlsOverlay").activeSelf());
    loadScene("City");
    EXPECT_TRUE(object("ControlsOverlay").activeSelf());
}

}  // namespace
}  // namespace game::testing
