#include "packages/joystick/Joystick.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

class JoystickTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { types.add<packages::Joystick>("Joystick"); }
};

// A stick is on screen while its component is enabled, and leaves it while a modal canvas (the
// pause) hides the HUD it belongs to, so that no finger can drag it there.
TEST_F(JoystickTest, ItsStickLeavesTheScreenUnderAModalCanvas) {
    writeScene("Sticks", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
            {"name": "MoveStick", "components": [{"type": "Joystick", "horizontalAxis": "Move X",
                                                  "verticalAxis": "Move Y", "side": "left"}]}]},
        {"name": "Pause", "active": false, "components": [{"type": "Canvas", "sortOrder": 20, "modal": true}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Sticks"));
    frame();
    const auto& sticks = engine().input().sticks();
    ASSERT_EQ(sticks.size(), 1u);
    EXPECT_EQ(sticks.front().second.horizontalAxis(), "Move X");

    world().findObject("Pause")->setActive(true);
    frame();
    EXPECT_TRUE(sticks.empty());
    world().findObject("Pause")->setActive(false);
    frame();
    EXPECT_EQ(sticks.size(), 1u);
    world().findObject("MoveStick")->setActive(false);
    frame();
    EXPECT_TRUE(sticks.empty());
}

}  // namespace
