// The vehicle package's chase camera: framed from the vehicle's size, behind and above a vehicle
// while it is driven (a long boat further back than a car), swinging round as the vehicle turns,
// kept out of a wall behind the vehicle, and leaving the camera alone while nobody drives.

#include "packages/traffic/ChaseCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/registry.h"
#include "packages/traffic/VehicleBoarding.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingMotor.h"

namespace {

using tests::RecordingMotor;

// The player, a car (4 long, 1.5 high) at x = 10 and a boat (9.5 long, its funnel 2.8 high) at
// x = 40, each with a boarding volume, a crate without colliders, and the camera with its chase
// camera.
const char* const kScene = R"({ "objects": [
  { "name": "Player", "tag": "Player", "position": [0, 0, -30],
    "components": [ { "type": "UserControl" }, { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                      "center": [0, 0.9, 0] },
                    { "type": "VehicleBoarding" } ] },
  { "name": "Car", "position": [10, 0, 0],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [2, 1.1, 4], "center": [0, 0.95, 0] },
                    { "type": "RecordingMotor" } ],
    "children": [ { "name": "Handle", "tag": "HandleTrigger",
                    "components": [ { "type": "Collider", "isTrigger": true, "size": [6, 3, 8],
                                      "center": [0, 1.5, 0] } ] } ] },
  { "name": "Boat", "position": [40, 0, 0],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [3, 1.2, 9], "center": [0, 0.6, 0.5] },
                    { "type": "RecordingMotor" } ],
    "children": [ { "name": "Cabin", "position": [0, 1.6, -3.5],
                    "components": [ { "type": "Collider", "size": [2, 0.8, 2] } ] },
                  { "name": "Funnel", "position": [0, 2.4, -3.5],
                    "components": [ { "type": "ShapeRenderer", "size": [0.4, 0.8, 0.4] } ] },
                  { "name": "Gangway", "tag": "HandleTrigger2",
                    "components": [ { "type": "Collider", "isTrigger": true, "size": [6, 3, 16],
                                      "center": [0, 1.5, 0] } ] } ] },
  { "name": "Crate", "position": [0, 0, 60] },
  { "name": "MainCamera", "position": [0, 3, -35],
    "components": [ { "type": "Camera" }, { "type": "ChaseCamera", "driver": "Player" } ] }
] })";

class ChaseCameraTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        game::registerTypes(types);
        types.add<RecordingMotor>("RecordingMotor");
    }
    void SetUp() override {
        writeScene("Harbour", kScene);
        ASSERT_TRUE(engine().scenes().loadNow("Harbour"));
        frame();
    }
    packages::ChaseCamera& chase() { return *object("MainCamera").getComponent<packages::ChaseCamera>(); }
    engine::Transform& camera() { return object("MainCamera").transform(); }
    // Boards the vehicle from its boarding point and holds the throttle at `throttle`.
    void drive(const std::string& vehicle, float throttle) {
        const glm::vec3 v = object(vehicle).transform().position();
        object("Player").transform().setPosition(v + glm::vec3(-2.5f, 0, 0));
        run(0.1f);
        object("Player").getComponent<packages::VehicleBoarding>()->GetIn();
        engine().input().setAxis("Vertical", throttle);
    }
    // Where the camera stands from the vehicle's origin, in the vehicle's own frame.
    glm::vec3 offsetFrom(const std::string& vehicle) {
        const engine::Transform& v = object(vehicle).transform();
        return v.inverseTransformDirection(camera().position() - v.position());
    }
};

void expectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// How high above a vehicle's base the camera stands `behind` it, looking down at `top` 5 degrees.
float above(float top, float behind) {
    return top + behind * std::tan(glm::radians(5.0f));
}

TEST(ChaseCameraFraming, GrowsWithTheVehicle) {
    struct Case {
        const char* name;
        float length, top;
        float behind, look;
    };
    const Case cases[] = {
        {"car", 4, 1.5f, 6.5f, 1.5f},
        // Lower than a seated driver's head, shorter than a car.
        {"motorbike", 2, 1.3f, 4.5f, 1.5f},
        {"harbour boat", 11, 3, 13.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = packages::ChaseCamera::framingFor(c.length, c.top);
        EXPECT_FLOAT_EQ(f.behind, c.behind);
        EXPECT_FLOAT_EQ(f.look, c.look);
        EXPECT_FLOAT_EQ(f.above, above(c.look, c.behind));
    }
}

TEST_F(ChaseCameraTest, TheFramingComesFromTheVehiclesBodyAndWhatIsDrawnAboveIt) {
    struct Case {
        const char* vehicle;
        float behind, look, middle;
    };
    // The boat's hull (-4 to 5 along it) and its cabin (-4.5 to -2.5): 9.5 long, its middle a
    // quarter unit ahead; its funnel, drawn only, the highest (2.8). Boarding volumes are no part
    // of the size; a crate has none: a car's.
    const Case cases[] = {
        {"Car", 6.5f, 1.5f, 0},
        {"Boat", 12.0f, 2.8f, 0.25f},
        {"Crate", 6.5f, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        const auto f = packages::ChaseCamera::framingOf(object(c.vehicle));
        EXPECT_NEAR(f.behind, c.behind, 1e-4f);
        EXPECT_NEAR(f.look, c.look, 1e-4f);
        EXPECT_NEAR(f.above, above(c.look, c.behind), 1e-4f);
        EXPECT_NEAR(f.middle, c.middle, 1e-4f);
    }
}

TEST_F(ChaseCameraTest, WhileDrivenTheCameraKeepsBehindAndAboveLookingAlongTheWay) {
    struct Case {
        const char* vehicle;
        glm::vec3 offset;  // from the vehicle's origin, in its frame
    };
    const Case cases[] = {
        {"Car", {0, above(1.5f, 6.5f), -6.5f}},
        {"Boat", {0, above(2.8f, 12), 0.25f - 12.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        restart();
        SetUp();
        EXPECT_FALSE(chase().inCharge());
        drive(c.vehicle, 1);
        frame();
        EXPECT_TRUE(chase().inCharge());
        EXPECT_EQ(chase().driven(), &object(c.vehicle));
        run(3);
        EXPECT_GT(object(c.vehicle).transform().position().z, 10) << "under way";
        expectNear(offsetFrom(c.vehicle), c.offset, 0.02f, "camera");
        // Looking ahead along the vehicle's heading, a few degrees down at its top.
        const glm::vec3 view = camera().forward();
        EXPECT_GT(view.z, 0.98f);
        EXPECT_LT(view.y, 0);
        EXPECT_GT(view.y, -0.15f);
    }
}

TEST_F(ChaseCameraTest, ItSwingsRoundBehindAVehicleThatTurns) {
    drive("Car", 0);
    run(3);
    const glm::vec3 behind{0, above(1.5f, 6.5f), -6.5f};
    expectNear(offsetFrom("Car"), behind, 0.02f, "settled behind");
    // The car faces east now: the camera comes round to its west side, gradually.
    object("Car").transform().setRotation(engine::Euler::toQuat({0, 90, 0}));
    frame();
    const glm::vec3 car = object("Car").transform().position();
    EXPECT_LT(camera().position().z - car.z, -6.0f) << "no cut on the first frame";
    run(0.3f);
    const glm::vec3 midway = camera().position() - car;
    EXPECT_LT(midway.x, -1) << "on its way round";
    EXPECT_LT(midway.z, -1);
    run(3);
    expectNear(camera().position() - car, {-6.5f, behind.y, 0}, 0.02f, "behind the new heading");
}

TEST_F(ChaseCameraTest, AWallBehindTheVehicleBringsTheCameraInFrontOfItUntilItGoes) {
    drive("Car", 0);
    run(3);
    engine::SceneObject& wall = world().createObject("Wall");
    wall.transform().setPosition({10, 1.5f, -4});  // its near face 3.75 behind the car's middle
    wall.setActive(false);
    wall.addComponent<engine::Collider>().size = {8, 6, 0.5f};
    wall.setActive(true);
    frame();
    EXPECT_GT(camera().position().z, -3.75f) << "in front of the wall";
    EXPECT_LT(camera().position().z, 0) << "still behind the car";
    wall.getComponent<engine::Collider>()->setEnabled(false);
    frame();
    EXPECT_GT(camera().position().z, -4.0f) << "no jump back";
    run(3);
    expectNear(offsetFrom("Car"), {0, above(1.5f, 6.5f), -6.5f}, 0.02f, "back out");
}

TEST_F(ChaseCameraTest, WhileNobodyDrivesItLeavesTheCameraAlone) {
    const glm::vec3 start = camera().position();
    run(1);
    EXPECT_EQ(camera().position(), start);
    drive("Car", 0);
    run(1);
    EXPECT_NE(camera().position(), start);
    auto& boarding = *object("Player").getComponent<packages::VehicleBoarding>();
    boarding.GetOut();
    frame();
    EXPECT_FALSE(chase().inCharge());
    const glm::vec3 left = camera().position();
    run(1);
    EXPECT_EQ(camera().position(), left);
}

}  // namespace
