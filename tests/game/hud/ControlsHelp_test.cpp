// The controls help lies over the HUD and the pause panel (in a place of its own, which the table
// of screens checks) but under the settings and loss screens, which hide it; at the first start it
// waits for a level, then closes by itself once the player moves or after ten seconds of play.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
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
    bool shown() { return object("ControlsOverlay").activeSelf(); }
};

TEST_F(ControlsHelpTest, LiesOverTheHudAndThePauseAndUnderTheSettingsAndLossScreens) {
    start("City");
    const int help = order("ControlsOverlay");
    for (const char* below : {"Controls", "Hud", "MinimapCanvas", "ShopCanvas", "WalletCanvas", "LossWarning",
                              "PauseCanvas", "HelpOpener"})
        EXPECT_LT(order(below), help) << below;
    for (const char* above : {"SettingsCanvas", "LossPanel"}) {
        EXPECT_GT(order(above), help) << above;
        EXPECT_TRUE(object(above).getComponent<engine::Canvas>()->modal) << above;
    }
}

// At the very first start the help waits for the first level: the menu has none.
TEST_F(ControlsHelpTest, AtTheFirstStartShowsInTheTownButNotOnTheMenu) {
    start("ToMenu");
    EXPECT_FALSE(shown());
    engine().input().pressKey("f1");
    frames(1);
    EXPECT_FALSE(shown()) << "F1 on the menu";
    loadScene("City");
    EXPECT_TRUE(shown());
}

// Shown by the first start, it goes by itself when the player first moves (a key or a stick) or
// after ten seconds of play, and counts as seen; shown by F1 it stays until F1 hides it.
TEST_F(ControlsHelpTest, TheFirstStartsHelpClosesByItselfOnceThePlayerMovesOrAfterTenSeconds) {
    struct Case {
        const char* what;
        const char* axis;  // held from the second frame, or null
        double seconds;    // of play before looking
        bool shown;
    };
    const Case cases[] = {
        {"standing still", nullptr, 9.8, true},
        {"ten seconds", nullptr, 10.1, false},
        {"walking with a key", "Vertical", 0.1, false},
        {"the touch screen's stick", "Move X", 0.1, false},
    };
    for (const Case& c : cases) {
        seedStore({{"settings.controlsSeen", 0}});
        start("ToHome1");
        frames(1);
        ASSERT_TRUE(shown()) << c.what;
        if (c.axis) engine().input().setAxis(c.axis, 0.5f);
        run(c.seconds);
        if (c.axis) engine().input().setAxis(c.axis, 0);
        EXPECT_EQ(shown(), c.shown) << c.what;
        host_.shutdown();
    }
    // The help the player opens stays.
    start("ToHome1");
    frames(1);
    EXPECT_FALSE(shown()) << "seen once";
    engine().input().pressKey("f1");
    frames(1);
    engine().input().setAxis("Vertical", 1);
    run(11);
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace game::testing
