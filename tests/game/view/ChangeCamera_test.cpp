// Camera switching: at the ranch (the town's camera), switching the player's walking controls off
// gives the riding view and its controls in the same frame and the arm eases out; on again reverses
// it. The town, which has no horses, shows no horse panel while riding. In small levels: a missing
// reference stops the switch where the order of its steps says.

#include "game/view/ChangeCamera.h"

#include <gtest/gtest.h>

#include "game/view/OrbitCamera.h"
#include "packages/character/UserControl.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

class TownCameraSwitch : public GameFixture {
  protected:
    PlayerCamera& cam() { return *object("MainCamera").getComponent<PlayerCamera>(); }
    packages::UserControl& walking() { return *object("Player").getComponent<packages::UserControl>(); }
    bool jumpShown() { return object("JumpButton").activeSelf(); }
    bool horsePanelShown() { return object("HorsePanel").activeSelf(); }

    void expectView(float distance, float height, bool jump) {
        EXPECT_FLOAT_EQ(cam().cameraDistance, distance);
        EXPECT_FLOAT_EQ(cam().targetOffset.y, height);
        EXPECT_EQ(jumpShown(), jump);
        EXPECT_EQ(horsePanelShown(), !jump);
    }
};

TEST_F(TownCameraSwitch, WalkingControlsOffGiveTheRidingViewInTheSameFrameAndOnAgainTheWalkingView) {
    start("ToHorse1");
    frames(1);
    {
        SCOPED_TRACE("walking at start");
        expectView(2.75f, 1.5f, true);
    }
    run(3);
    EXPECT_NEAR(cam().distance, 2.75f, 1e-3f);

    walking().setEnabled(false);
    frames(1);
    {
        SCOPED_TRACE("riding, first frame");
        expectView(3.5f, 0.25f, false);
    }
    // The arm eases out rather than jumping.
    EXPECT_GT(cam().distance, 2.75f);
    EXPECT_LT(cam().distance, 3.0f);
    run(3);
    EXPECT_NEAR(cam().distance, 3.5f, 1e-3f);
    EXPECT_NEAR(cam().targetPos.y, 0.25f, 1e-2f);

    walking().setEnabled(true);
    frames(1);
    {
        SCOPED_TRACE("walking again, first frame");
        expectView(2.75f, 1.5f, true);
    }
    EXPECT_LT(cam().distance, 3.5f);
    run(3);
    EXPECT_NEAR(cam().distance, 2.75f, 1e-3f);
    EXPECT_NEAR(cam().targetPos.y, 1.5f, 1e-2f);
}

// The town's riding view is for its vehicles: the jump button goes and no horse panel comes, whose
// jump would have no horse to jump.
TEST_F(TownCameraSwitch, InTheTownTheRidingViewShowsNoHorsePanel) {
    start("City");
    frames(1);
    walking().setEnabled(false);
    frames(1);
    EXPECT_FLOAT_EQ(cam().cameraDistance, 3.5f);
    EXPECT_FALSE(jumpShown());
    EXPECT_FALSE(horsePanelShown());
}

struct MissingCase {
    const char* name;
    bool cam, player, jump, horsepanel;
    float distance;  // cameraDistance after the frame
    bool jumpShown, horseShown;
};

// With the walking controls off, the riding view: distance, then hide jump, then show the panel.
const MissingCase kMissingCases[] = {
    {"Complete", true, true, true, true, 3.5f, false, true},
    // An object the switch has no reference to is left as it is (both start shown here).
    {"NoHorsePanel", true, true, true, false, 3.5f, false, true},
    {"NoJump", true, true, false, true, 3.5f, true, false},  // the panel stays as the start left it
    {"NoPlayer", true, false, true, true, 2.5f, true, false},
    {"NoCamera", false, true, true, true, 2.5f, true, false},
};

class SwitchWithMissingParts : public ViewRig, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SwitchWithMissingParts, StopsTheSwitchAtTheMissingPart) {
    const MissingCase& c = GetParam();
    makeControl();
    engine::SceneObject& jump = world().createObject("JumpButton");
    engine::SceneObject& panel = world().createObject("HorsePanel");
    engine::SceneObject& player = makeTarget();
    player.addComponent<packages::UserControl>().setEnabled(false);
    auto& cam = makeCamera<PlayerCamera>(&player);
    // The switch sits on the camera's object, or on one of its own without an orbit camera.
    engine::SceneObject& holder = c.cam ? cam.object() : world().createObject("Switch");
    auto& change = holder.addComponent<ChangeCamera>();
    if (c.player) change.Player = &player;
    if (c.jump) change.jump = &jump;
    if (c.horsepanel) change.horsepanel = &panel;
    frame();

    EXPECT_FLOAT_EQ(cam.cameraDistance, c.distance);
    EXPECT_FLOAT_EQ(cam.targetOffset.y, c.distance == 3.5f ? 0.25f : 0.0f);
    EXPECT_EQ(jump.activeSelf(), c.jumpShown);
    EXPECT_EQ(panel.activeSelf(), c.horseShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchWithMissingParts, ::testing::ValuesIn(kMissingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
