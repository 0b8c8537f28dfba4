// Getting in and out of vehicles: the get-in control at a boarding point (for the player only),
// riding in the seat with the driver's controls going to the motor, and getting off onto a free
// spot beside the vehicle with the walking input back on.

#include "packages/traffic/VehicleBoarding.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/registry.h"
#include "packages/character/UserControl.h"
#include "packages/traffic/VehicleMotor.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingMotor.h"

namespace {

using tests::RecordingMotor;

// The player (walking input, body, capsule, its money collector), its controls, a car with its
// boarding volume at x = 10 and a boat's at x = 40, a wall, and a traffic car.
const char* const kScene = R"({ "objects": [
  { "name": "GetIn", "active": false }, { "name": "GetIn2", "active": false },
  { "name": "GetOut", "active": false },
  { "name": "Player", "tag": "Player", "position": [0, 0, -30],
    "components": [ { "type": "UserControl" }, { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                      "center": [0, 0.9, 0] },
                    { "type": "VehicleBoarding", "getIn": "GetIn", "getIn2": "GetIn2",
                      "getOut": "GetOut" } ],
    "children": [ { "name": "Target", "tag": "Target", "position": [0, 0.9, 0],
                    "components": [ { "type": "Rigidbody", "isKinematic": true },
                                    { "type": "Collider", "shape": "sphere", "isTrigger": true,
                                      "radius": 0.4 } ] } ] },
  { "name": "Car", "position": [10, 0, 0],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [2, 1.4, 4], "center": [0, 0.7, 0] },
                    { "type": "RecordingMotor" } ],
    "children": [ { "name": "Handle", "tag": "HandleTrigger",
                    "components": [ { "type": "Collider", "isTrigger": true, "size": [6, 3, 8],
                                      "center": [0, 1.5, 0] } ] } ] },
  { "name": "Boat", "position": [40, 0, 0],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [2, 1.4, 4], "center": [0, 0.7, 0] },
                    { "type": "RecordingMotor" } ],
    "children": [ { "name": "Gangway", "tag": "HandleTrigger2",
                    "components": [ { "type": "Collider", "isTrigger": true, "size": [6, 3, 8],
                                      "center": [0, 1.5, 0] } ] } ] },
  { "name": "Traffic", "position": [0, 0, -60],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [2, 1.4, 4], "center": [0, 0.7, 0] } ] }
] })";

class VehicleBoardingTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        game::registerTypes(types);
        types.add<RecordingMotor>("RecordingMotor");
    }
    void SetUp() override {
        writeScene("Lot", kScene);
        ASSERT_TRUE(engine().scenes().loadNow("Lot"));
        frame();
    }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    packages::VehicleBoarding& boarding() {
        return *object("Player").getComponent<packages::VehicleBoarding>();
    }
    bool walking() { return object("Player").getComponent<packages::UserControl>()->enabled(); }
    RecordingMotor& motorOf(const std::string& path) { return *object(path).getComponent<RecordingMotor>(); }
    void place(const std::string& path, glm::vec3 p) {
        object(path).transform().setPosition(p);
        frame();
    }
    // Whether the player's capsule, where it stands now, overlaps anything solid.
    bool playerInsideASolid() {
        auto& physics = engine().services().get<engine::PhysicsSystem>();
        engine::Pose pose;
        pose.position = object("Player").transform().position();
        const auto hits = physics.physicsWorld().overlap(
            engine::ColliderShape::capsule(0.35f, 1.8f, 1, {0, 0.9f, 0}), pose, engine::kAllLayers, false);
        for (engine::ColliderId id : hits) {
            if (id != object("Player").getComponent<engine::Collider>()->physicsId()) return true;
        }
        return false;
    }
};

TEST_F(VehicleBoardingTest, TheGetInControlShowsAtABoardingPointForThePlayerOnly) {
    struct Case {
        const char* point;
        glm::vec3 at;
        const char* control;  // the one that shows
        const char* other;    // the one that stays hidden
    };
    const Case cases[] = {{"car", {7.5f, 0, 0}, "GetIn", "GetIn2"},
                          {"boat", {37.5f, 0, 0}, "GetIn2", "GetIn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        place("Player", c.at);
        EXPECT_TRUE(shown(c.control));
        EXPECT_FALSE(shown(c.other));
        place("Player", {0, 0, -30});
        EXPECT_FALSE(shown("GetIn"));
        EXPECT_FALSE(shown("GetIn2"));
        // Pressing get-in away from any boarding point does nothing.
        boarding().GetIn();
        EXPECT_TRUE(walking());
    }
    // A traffic car driving through a boarding volume is no player.
    place("Traffic", {10, 0, 0});
    EXPECT_FALSE(shown("GetIn"));
    place("Traffic", {0, 0, -60});
}

TEST_F(VehicleBoardingTest, RidingTheVehicleAndGettingOffBesideIt) {
    place("Player", {7.5f, 0, 0});
    boarding().GetIn();
    frame();
    EXPECT_FALSE(walking());
    EXPECT_TRUE(boarding().sit);
    EXPECT_TRUE(shown("GetOut"));
    EXPECT_FALSE(shown("GetIn"));

    engine().input().setAxis("Horizontal", 0.5f);
    engine().input().setAxis("Vertical", 1);
    run(1);
    RecordingMotor& motor = motorOf("Car");
    EXPECT_EQ(motor.throttle, 1);
    EXPECT_EQ(motor.steer, 0.5f);
    EXPECT_FALSE(motor.brake);
    // The car went ahead about 5 units; the player, in the car's seat, and the money collector went
    // with it.
    const glm::vec3 car = object("Car").transform().position();
    const glm::vec3 seat = car + object("Car").transform().rotation() * glm::vec3(-0.4f, 0.3f, -0.2f);
    EXPECT_GT(car.z, 4);
    EXPECT_LT(glm::distance(object("Player").transform().position(), seat), 1e-3f);
    EXPECT_LT(glm::distance(object("Player/Target").transform().position(), seat + glm::vec3(0, 0.9f, 0)),
              1e-3f);
    engine().input().setAxis("Horizontal", 0);
    engine().input().setAxis("Vertical", 0);

    // A wall on the car's left: the player gets off on its right.
    engine::SceneObject& wall = world().createObject("Wall");
    wall.transform().setPosition(car + glm::vec3(-2, 1, 0));
    wall.setActive(false);
    wall.addComponent<engine::Collider>().size = {1, 2, 4};
    wall.setActive(true);
    frame();
    boarding().GetOut();
    frame();
    EXPECT_TRUE(walking());
    EXPECT_FALSE(boarding().sit);
    EXPECT_FALSE(shown("GetOut"));
    EXPECT_TRUE(motor.brake);
    EXPECT_EQ(motor.throttle, 0);
    const glm::vec3 player = object("Player").transform().position();
    EXPECT_NEAR(player.x, car.x + 2, 1e-3f) << "beside the car, on the side without the wall";
    EXPECT_FALSE(playerInsideASolid());
    // Still at the boarding point: the control is back.
    EXPECT_TRUE(shown("GetIn"));
    // Leaving the volume hides it.
    place("Player", {0, 0, -30});
    EXPECT_FALSE(shown("GetIn"));
}

TEST_F(VehicleBoardingTest, WithNoFreeSpotBesideThePlayerStaysAboard) {
    place("Player", {7.5f, 0, 0});
    boarding().GetIn();
    frame();
    // Walls all round the car.
    engine::SceneObject& pen = world().createObject("Pen");
    pen.transform().setPosition({10, 1, 0});
    pen.setActive(false);
    pen.addComponent<engine::Collider>().size = {20, 2, 20};
    pen.setActive(true);
    frame();
    boarding().GetOut();
    frame();
    EXPECT_TRUE(boarding().sit);
    EXPECT_FALSE(walking());
    EXPECT_TRUE(shown("GetOut"));
}

TEST_F(VehicleBoardingTest, AFenceBesideTheVehicleIsNotSteppedThrough) {
    place("Player", {7.5f, 0, 0});
    boarding().GetIn();
    frame();
    // A thin rail between the car's left side and the free spot beyond it, and one at the car's
    // right: with both, no side is reached and the player stays aboard; without the right one the
    // player gets off there.
    auto rail = [&](const char* name, glm::vec3 at, glm::vec3 size) -> engine::SceneObject& {
        engine::SceneObject& r = world().createObject(name);
        r.transform().setPosition(at);
        r.setActive(false);
        r.addComponent<engine::Collider>().size = size;
        r.setActive(true);
        return r;
    };
    rail("Left", {8.6f, 0.85f, 0}, {0.1f, 0.12f, 12});
    engine::SceneObject& right = rail("Right", {11.4f, 0.85f, 0}, {0.1f, 0.12f, 12});
    rail("Front", {10, 0.85f, 2.5f}, {12, 0.12f, 0.1f});
    rail("Back", {10, 0.85f, -2.5f}, {12, 0.12f, 0.1f});
    frame();
    boarding().GetOut();
    frame();
    EXPECT_TRUE(boarding().sit) << "every free spot lies beyond a rail";

    world().destroy(right);
    frame();
    boarding().GetOut();
    frame();
    EXPECT_FALSE(boarding().sit);
    EXPECT_NEAR(object("Player").transform().position().x, 12, 1e-3f) << "on the side without a rail";
}

TEST_F(VehicleBoardingTest, AVehicleThatGoesUnderThePlayerLeavesThePlayerWalking) {
    place("Player", {37.5f, 0, 0});
    boarding().GetIn();
    frame();
    ASSERT_FALSE(walking());
    world().destroy(object("Boat"));
    frame();
    frame();
    EXPECT_TRUE(walking());
    EXPECT_FALSE(boarding().sit);
    EXPECT_FALSE(shown("GetOut"));
}

TEST_F(VehicleBoardingTest, TwoBoardingPointsAreNotCountedTheFirstToLeaveHidesTheControl) {
    // The boat moored beside the car: both volumes hold the player at x = 25.
    object("Boat").transform().setPosition({28, 0, 0});
    object("Car").transform().setPosition({22, 0, 0});
    place("Player", {25, 0, 0});
    ASSERT_TRUE(shown("GetIn2"));
    place("Boat", {40, 0, 0});
    EXPECT_FALSE(shown("GetIn")) << "hidden with the boat's, though the car's volume still holds the player";
    EXPECT_FALSE(shown("GetIn2"));
}

}  // namespace
