// InOutShip: the ship's get-in control hidden at start, shown by a ship's boarding point
// ("HandleTrigger2") entering, hidden when it leaves (not counted), and nothing without a control.

#include "game/vehicles/InOutShip.h"

#include <gtest/gtest.h>

#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// The player's volume with InOutShip at the origin; two boarding points and a car's point that
// can move in; a second volume whose InOutShip has no control.
const char* const kScene = R"({ "objects": [
  { "name": "ShipGetIn", "active": true },
  { "name": "Player", "tag": "Player",
    "components": [ { "type": "Collider", "isTrigger": true, "size": [2, 2, 2] },
                    { "type": "InOutShip", "GetIn": "ShipGetIn" } ] },
  { "name": "Loose", "position": [30, 0, 0],
    "components": [ { "type": "Collider", "isTrigger": true, "size": [2, 2, 2] },
                    { "type": "InOutShip" } ] },
  { "name": "Gangway", "tag": "HandleTrigger2", "position": [0, 0, -50],
    "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "Collider", "size": [1, 1, 1] } ] },
  { "name": "Gangway2", "tag": "HandleTrigger2", "position": [0, 0, -60],
    "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "Collider", "size": [1, 1, 1] } ] },
  { "name": "CarDoor", "tag": "HandleTrigger", "position": [0, 0, -70],
    "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "Collider", "size": [1, 1, 1] } ] }
] })";

class InOutShipTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Quay", kScene);
        start("Quay");
        frame();
    }
    bool shown() { return object("ShipGetIn").activeSelf(); }
};

TEST_F(InOutShipTest, TheControlFollowsTheBoardingPointsComingAndGoing) {
    struct Step {
        const char* mover;
        glm::vec3 to;
        bool shown;
    };
    const glm::vec3 in{0, 0, 0};
    const Step steps[] = {
        {"CarDoor", in, false},  // a car's boarding point is not the ship's
        {"CarDoor", {0, 0, -70}, false},
        {"Gangway", in, true},
        {"Gangway", {0, 0, -50}, false},
        {"Gangway", in, true},
        {"Gangway2", {0.2f, 0, 0}, true},
        {"Gangway2", {0, 0, -60}, false},  // not counted: hidden though Gangway is still inside
        {"CarDoor", in, false},
        {"CarDoor", {0, 0, -70}, false},
        {"Gangway", {0, 0, -50}, false},
        {"Gangway", {30, 0, 0}, false},  // the volume without a control does nothing
        {"Gangway", {0, 0, -50}, false},
    };
    EXPECT_FALSE(shown()) << "hidden at start";
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << i++ << ": " << s.mover);
        place(s.mover, s.to);
        frame();
        EXPECT_EQ(shown(), s.shown);
    }
    EXPECT_TRUE(object("Loose").activeSelf());
}

}  // namespace
}  // namespace game::testing
