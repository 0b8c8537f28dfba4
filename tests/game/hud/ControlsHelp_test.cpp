// The controls help lies over the HUD but under every panel the player opens, so that it never
// hides the pause, settings, shop or loss panels' buttons.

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

}  // namespace
}  // namespace game::testing
