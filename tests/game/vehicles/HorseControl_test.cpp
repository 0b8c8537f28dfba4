// The horse's mount control: hidden at start, shown while a collider tagged "Player" is inside the
// horse's trigger, hidden when one leaves (entries are not counted); other colliders change
// nothing, and a horse without a control does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vehicles/HorseControl.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// A horse's trigger with its control, one without a control, the player, a second "Player"
// collider, a traffic car and an untagged walker, all parked far off.
const char* const kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Mount", "components": [ { "type": "Button", "label": "Mount" } ] } ] },
  { "name": "Horse", "position": [0, 0, 0],
    "components": [ { "type": "Collider", "shape": "box", "isTrigger": true, "size": [4, 3, 5] },
                    { "type": "HorseControl", "sit": "Mount" } ] },
  { "name": "Loose", "position": [30, 0, 0],
    "components": [ { "type": "Collider", "shape": "box", "isTrigger": true, "size": [4, 3, 5] },
                    { "type": "HorseControl" } ] },
  { "name": "Player", "tag": "Player", "position": [0, 0, -50],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] },
  { "name": "Friend", "tag": "Player", "position": [0, 0, -60],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] },
  { "name": "TrafficCar", "tag": "Car", "position": [0, 0, -70],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "box", "size": [2, 1.5, 4] } ] },
  { "name": "Walker", "position": [0, 0, -80],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] }
] })";

// Every test begins with the scene loaded and one frame already run, so what is checked first is
// the state after the control's start, not the scene file, which leaves the button active.
class HorseControlTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Ranch", kScene);
        start("Ranch");
        frame();
    }
    // Reads the button's own flag and finds it by name on each call, so no reference is held
    // across the restart between cases.
    bool shown() { return object("Mount").activeSelf(); }
};

TEST_F(HorseControlTest, TheControlFollowsThePlayersLastEntryOrExit) {
    struct Move {
        const char* who;
        glm::vec3 to;
        bool shownAfter;
    };
    // Both points lie inside the horse's trigger, whose half size is 2 by 1.5 by 2.5. A walker's
    // sphere of radius 0.5 at (1, 0, 1) reaches only 1.5 on x and z. The two points are about 1.41
    // apart, more than two radii, so two spheres fit without touching.
    const glm::vec3 in{0, 0, 0};
    const glm::vec3 in2{1, 0, 1};
    struct Case {
        const char* name;
        std::vector<Move> moves;
    };
    const Case cases[] = {
        {"the player walks in and out", {{"Player", in, true}, {"Player", {0, 0, -50}, false}}},
        {"a car drives through", {{"TrafficCar", in, false}, {"TrafficCar", {0, 0, -70}, false}}},
        {"an untagged walker passes", {{"Walker", in, false}, {"Walker", {0, 0, -80}, false}}},
        {"a car leaving does not hide it",
         {{"TrafficCar", in, false}, {"Player", in2, true}, {"TrafficCar", {0, 0, -70}, true}}},
        {"not counted: one of two players leaving hides it",
         {{"Player", in, true}, {"Friend", in2, true}, {"Friend", {0, 0, -60}, false}}},
        {"not counted: an entry after that shows it again",
         {{"Player", in, true},
          {"Friend", in2, true},
          {"Friend", {0, 0, -60}, false},
          {"Friend", in2, true}}},
    };
    // A restart per case is needed because some cases end with a collider still inside: the fifth
    // leaves "Player" at the origin, which would spoil the next hidden start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart("Ranch");
        frame();
        ASSERT_FALSE(shown()) << "hidden at start";
        for (const Move& m : c.moves) {
            SCOPED_TRACE(m.who);
            place(m.who, m.to);
            // One frame per move makes each entry or exit an event of its own, and the control has
            // to follow within that same frame.
            frame();
            EXPECT_EQ(shown(), m.shownAfter);
        }
    }
}

// The player goes into the trigger at x = 30 and out again, so both the entry and the exit run
// with no control set.
TEST_F(HorseControlTest, WithoutAControlTheHorseDoesNothing) {
    place("Player", {30, 0, 0});
    frame();
    place("Player", {30, 0, -50});
    frame();
    EXPECT_TRUE(object("Loose").activeSelf());
    EXPECT_FALSE(shown()) << "another horse's control is not touched";
    // Other parts of the scene may log; only a line that names the component counts as a failure.
    for (const auto& line : engine().log().takeNew())
        EXPECT_EQ(line.text.find("HorseControl"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace game::testing
