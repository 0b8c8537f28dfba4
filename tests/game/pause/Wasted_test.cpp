// The loss zone with real trigger contacts: the warning and the count follow the "Target" object in
// and out, the limit is strictly above 12 s, the zone keeps no count of occupants, the loss runs
// once and freezes time without touching the volume, and its buttons leave at time scale 1.

#include "game/pause/Wasted.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "game/state/SaveSystem.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// The zone's box reaches from -10 to 10 in x and z and from 0 to 10 in y, so this point lies well
// within it and the next one 90 units beyond its edge.
constexpr glm::vec3 kInside{0, 1, 0};
constexpr glm::vec3 kOutside{0, 1, -100};

// The runners are kinematic, so they stay where a test places them. They and the walker start at
// different distances outside, which keeps them clear of the zone and of each other.
const char* const kYard = R"({ "objects": [
    { "template": "SaveSystem" },
    { "template": "Ad" },
    { "name": "LossZone", "components": [
        { "type": "Collider", "shape": "box", "isTrigger": true, "size": [20, 10, 20], "center": [0, 5, 0] },
        { "type": "Wasted", "losspanel": "LossPanel", "slider": "LossWarning", "Audio": "LossAudio",
          "Panels": "Hud" } ] },
    { "name": "LossPanel" }, { "name": "LossWarning" }, { "name": "LossAudio" }, { "name": "Hud" },
    { "name": "Runner1", "tag": "Target", "position": [0, 1, -100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 0.4 } ] },
    { "name": "Runner2", "tag": "Target", "position": [0, 1, -200],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 0.4 } ] },
    { "name": "Walker", "tag": "Player", "position": [0, 1, -300],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8 } ] }
  ] })";

class WastedTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Yard", kYard);
        writeScene("ToMenu", R"({ "objects": [ { "name": "Title" } ] })");
        writeScene("ToHome1", R"({ "objects": [ { "name": "Home" } ] })");
        start("Yard");
        frame();
    }
    Wasted& zone() { return *object("LossZone").getComponent<Wasted>(); }
    bool active(const std::string& name) { return object(name).activeSelf(); }
    bool lost() { return active("LossPanel"); }
    // Frames of the fixture's length for `seconds` of game time, counted from the zone's own clock.
    void stayFor(float seconds) {
        // Half a frame of slack absorbs the rounding of many float additions, which could
        // otherwise leave the sum a hair short and cost one frame too many. The guard ends the
        // wait if the zone is not counting, though its ASSERT leaves only this function and not
        // the calling test.
        for (int guard = 0; zone().time + kFrame / 2 < seconds; ++guard) {
            ASSERT_LT(guard, 100000) << "the zone does not count";
            frame();
        }
    }
    // Leaving must clear both the flag and the count; the warning alone would not show a count
    // left over from the stay.
    void expectOutside() {
        EXPECT_EQ(zone().bul, 0);
        EXPECT_EQ(zone().time, 0);
        EXPECT_FALSE(active("LossWarning"));
        EXPECT_FALSE(lost());
    }
};

TEST_F(WastedTest, StartsOutsideWithThePanelAndWarningHidden) {
    expectOutside();
    EXPECT_TRUE(active("Hud"));
    EXPECT_TRUE(active("LossAudio"));
}

TEST_F(WastedTest, LeavingAfter119SecondsHidesTheWarningAndReenteringCountsFromZero) {
    place("Runner1", kInside);
    frame();
    // One frame is enough for the contact to be found and the flag to be set.
    EXPECT_EQ(zone().bul, 1);
    EXPECT_TRUE(active("LossWarning"));
    EXPECT_TRUE(engine().log().contains("Mta"));
    stayFor(11.9f);
    EXPECT_NEAR(zone().time, 11.9f, 1e-3);

    place("Runner1", kOutside);
    frame();
    expectOutside();
    EXPECT_TRUE(engine().log().contains("Hela"));

    place("Runner1", kInside);
    frame();
    EXPECT_TRUE(active("LossWarning"));
    // One frame's worth and not 0: the contact and the first step of the count fall in the same
    // frame.
    EXPECT_NEAR(zone().time, kFrame, 1e-6) << "the count went on from the earlier stay";
}

TEST_F(WastedTest, ExactlyTwelveSecondsDoesNotLoseAndTheFirstFrameAboveDoes) {
    place("Runner1", kInside);
    frame();
    // Frames of a quarter second add exactly; from 0 they reach 12.0 with no rounding.
    zone().time = 0;
    for (int i = 0; i < 48; ++i) engine().runFrame(0.25f);
    // Plain equality holds because 0.25 is a power of two: 48 steps of it make exactly 12. The
    // loss needs more than 12, so the next frame is the one that tips it.
    ASSERT_EQ(zone().time, 12.0f);
    EXPECT_FALSE(lost()) << "a stay of exactly 12 s lost the game";
    EXPECT_EQ(engine().time().timeScale(), 1);

    ads().setAvailability(sdk::AdKind::Interstitial, sdk::Availability::Available);
    // Neither silent nor full, so a loss that set the volume to 0 or 1 would be noticed.
    engine().audio().setListenerVolume(0.7f);
    frame();
    EXPECT_TRUE(lost());
    EXPECT_EQ(ads().showCount(sdk::AdKind::Interstitial), 1);
    EXPECT_EQ(zone().time, 0);
    // The flag stays up while the count is cleared, so from here on only the stopped time keeps a
    // second count from building up.
    EXPECT_EQ(zone().bul, 1) << "still inside";
    EXPECT_FALSE(active("LossAudio"));
    EXPECT_FALSE(active("Hud"));
    EXPECT_FALSE(active("LossWarning"));
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_EQ(engine().audio().listenerVolume(), 0.7f) << "the loss screen changed the volume";

    // Frozen: the count stays at 0 and the loss sequence does not run again.
    frames(100);
    EXPECT_EQ(zone().time, 0);
    EXPECT_EQ(ads().showCount(sdk::AdKind::Interstitial), 1);
}

TEST_F(WastedTest, TheFirstOfTwoOccupantsToLeaveEndsTheStay) {
    place("Runner1", kInside);
    // About 4.2 units from the first runner, still inside the box and too far for the two spheres
    // of radius 0.4 to touch.
    place("Runner2", kInside + glm::vec3(3, 0, 3));
    frame();
    stayFor(5);
    place("Runner1", kOutside);
    frame();
    // The zone keeps no count: the other one is still inside, yet the stay is over.
    expectOutside();
    frames(50);
    // The second runner never left, and its lasting contact must not start the count again.
    EXPECT_EQ(zone().time, 0);
}

TEST_F(WastedTest, OtherTagsAreIgnoredAndTheCountDoesNotRunWhilePaused) {
    place("Walker", kInside);
    frames(3);
    expectOutside();

    place("Runner1", kInside);
    frame();
    // The runner is already inside when time stops. At 0.02 s a frame, a count of real time would
    // pass 12 s after some 600 of the 2000 frames.
    engine().time().setTimeScale(0);
    for (int i = 0; i < 2000; ++i) frame();  // 40 s of real time
    EXPECT_FALSE(lost());
}

struct Exit {
    const char* name;
    const char* scene;
};
constexpr Exit kExits[] = {{"NewGame", "ToHome1"}, {"Menu", "ToMenu"}};

TEST_F(WastedTest, TheLossPanelsButtonsLeaveAtTimeScaleOneAndForgetTheReentryPoint) {
    for (const Exit& exit : kExits) {
        SCOPED_TRACE(exit.name);
        // The previous pass ended in another scene, so each exit needs the yard loaded again.
        engine().scenes().load("Yard");
        frames(3);
        SaveSystem::instance->saved = true;
        engine().audio().setListenerVolume(0.5f);
        place("Runner1", kInside);
        frame();
        // Skips the long wait. 12 itself does not lose, but the next frame takes the count above
        // it; the runner has to be inside already for that frame to count.
        zone().time = 12.0f;
        frame();
        ASSERT_TRUE(lost());
        ASSERT_EQ(engine().time().timeScale(), 0);
        if (std::string(exit.name) == "NewGame")
            zone().NewGame();
        else
            zone().Menu();
        // Checked before another frame, so the button itself must set time going again.
        EXPECT_EQ(engine().time().timeScale(), 1);
        EXPECT_FALSE(SaveSystem::instance->saved);
        frames(3);
        EXPECT_EQ(engine().scenes().activeSceneName(), exit.scene);
        EXPECT_EQ(engine().audio().listenerVolume(), 0.5f);
        // The volume outlasts a change of scene, as the line above relies on, so it is put back by
        // hand.
        engine().audio().setListenerVolume(1);
    }
}

}  // namespace
}  // namespace game::testing
