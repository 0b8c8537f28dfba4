// The raycast vehicle in a run, on a flat street with a wall across it: it settles on its wheels
// under gravity, drives, steers, brakes, stops at the wall, rests where it is put until set going,
// a car put somewhere at speed starts there from a standstill, and a car at speed sees the trigger
// it passes.

#include "engine/physics/VehicleBody.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace {

// Counts what a trigger hears into the Trace as "enter" and "exit".
class Gate : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<Gate>&) {}
    void onTriggerEnter(engine::Collider&) override { world().services().get<tests::Trace>().add("enter"); }
    void onTriggerExit(engine::Collider&) override { world().services().get<tests::Trace>().add("exit"); }
};

// A street 60 wide along z with its top at y = 0, a wall across it at `wallZ` (none at 0), a thin
// trigger across it at z = 100, and a car at the start, 0.3 above its resting height.
std::string street(float wallZ) {
    std::string wall = wallZ == 0 ? ""
                                  : R"(,
      { "name": "Wall", "position": [0, 2, )" +
                                        std::to_string(wallZ) + R"(], "components": [
          { "type": "Collider", "size": [20, 4, 1] } ] })";
    return R"({ "objects": [
      { "name": "Street", "position": [0, -0.5, 90], "components": [
          { "type": "Collider", "size": [60, 1, 240] } ] },
      { "name": "Gate", "position": [0, 1, 100], "components": [
          { "type": "Collider", "isTrigger": true, "size": [20, 2, 0.2] },
          { "type": "Gate" } ] },
      { "name": "Car", "position": [0, 0.33, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "size": [2, 1, 4], "center": [0, 0.9, 0] },
          { "type": "VehicleBody" } ] })" +
           wall + "] }";
}

class VehicleBodyTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { types.add<Gate>("Gate"); }
    void start(float wallZ = 0) {
        writeScene("Street", street(wallZ));
        ASSERT_TRUE(engine().scenes().loadNow("Street"));
        car_ = world().findObject("Car");
        ASSERT_NE(car_, nullptr);
        body_ = car_->getComponent<engine::VehicleBody>();
    }
    // Frames of one fixed step each, the controls set before every one.
    void drive(float seconds, float throttle, float steer, float brake) {
        const int steps = static_cast<int>(seconds / engine::GameTime::kFixedStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            body_->setControls(throttle, steer, brake);
            frame(engine::GameTime::kFixedStep);
        }
    }
    glm::vec3 position() const { return car_->transform().position(); }
    // Where the origin rests: the wheels' compression carries the mass over all of them.
    float restHeight() const {
        const float compression =
            9.81f / (static_cast<float>(body_->wheels.size()) * body_->suspensionStiffness);
        return body_->wheelRadius + body_->suspensionRestLength - compression - body_->wheels[0].y;
    }

    engine::SceneObject* car_ = nullptr;
    engine::VehicleBody* body_ = nullptr;
};

TEST_F(VehicleBodyTest, RestsWherePutUntilSetGoingThenSettlesOnItsWheels) {
    start();
    const glm::vec3 put = position();
    drive(1.0f, 0, 0, 1);
    EXPECT_TRUE(body_->resting());
    EXPECT_EQ(position(), put);

    // A resting vehicle moved by a script stays where it was put.
    car_->transform().setPosition({3, 2, 5});
    drive(0.5f, 0, 0, 1);
    EXPECT_EQ(position(), glm::vec3(3, 2, 5));

    body_->wake();
    drive(4.0f, 0, 0, 1);
    EXPECT_NEAR(position().y, restHeight(), 0.02f);
    EXPECT_NEAR(position().x, 3, 0.05f);
    EXPECT_NEAR(position().z, 5, 0.05f);
    EXPECT_EQ(body_->wheelsOnGround(), 4);
    EXPECT_GT(glm::dot(car_->transform().up(), glm::vec3(0, 1, 0)), 0.999f);
}

TEST_F(VehicleBodyTest, FullThrottleDrivesDownTheStreetAndStaysOnIt) {
    start();
    body_->wake();
    drive(1.5f, 0, 0, 1);
    float seconds = 0;
    while (position().z < 50 && seconds < 15) {
        drive(0.1f, 1, 0, 0);
        seconds += 0.1f;
        ASSERT_LT(std::abs(position().x), 0.5f) << "after " << seconds << " s";
        ASSERT_NEAR(position().y, restHeight(), 0.15f) << "after " << seconds << " s";
    }
    EXPECT_GE(position().z, 50);
    EXPECT_LT(seconds, 8);
    EXPECT_GT(body_->forwardSpeed(), 5);
    EXPECT_GT(glm::dot(car_->transform().forward(), glm::vec3(0, 0, 1)), 0.999f);
}

TEST_F(VehicleBodyTest, SteeringTurnsItTheWayItIsSteered) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        restart();
        start();
        drive(1.5f, 0.5f, 0, 0);
        drive(1.2f, 0.5f, steer, 0);
        // Heading +z, steered right turns towards +x.
        const glm::vec3 forward = car_->transform().forward();
        EXPECT_GT(forward.x * steer, 0.5f);
        EXPECT_GT(position().x * steer, 1.0f);
        EXPECT_GT(glm::dot(car_->transform().up(), glm::vec3(0, 1, 0)), 0.99f);
    }
}

TEST_F(VehicleBodyTest, BrakesStopIt) {
    start();
    drive(3.0f, 1, 0, 0);
    const float speed = body_->forwardSpeed();
    ASSERT_GT(speed, 8);
    const float from = position().z;
    drive(4.0f, 0, 0, 1);
    EXPECT_LT(std::abs(body_->forwardSpeed()), 0.05f);
    // No faster than the grip allows, no slower than the brakes should.
    EXPECT_GT(position().z - from, speed * speed / (2 * 2.0f * 9.81f));
    EXPECT_LT(position().z - from, speed * speed / (2 * 2.0f));
}

TEST_F(VehicleBodyTest, PutSomewhereElseAtSpeedItStartsThereFromAStandstill) {
    start();
    drive(3.0f, 1, 0, 0);
    ASSERT_GT(body_->forwardSpeed(), 8);
    car_->transform().setPosition({10, restHeight(), 40});
    drive(engine::GameTime::kFixedStep, 0, 0, 1);
    EXPECT_LT(std::abs(body_->forwardSpeed()), 0.2f);
    EXPECT_LT(glm::length(body_->velocity()), 0.3f);
    EXPECT_NEAR(position().z, 40, 0.01f);
    EXPECT_FALSE(body_->resting()) << "it was going, so it settles where it was put";
}

TEST_F(VehicleBodyTest, AWallStopsIt) {
    start(30);
    drive(8.0f, 1, 0, 0);
    // The wall's near face is at 29.5 and the car's nose 2 ahead of its origin.
    EXPECT_LT(position().z, 27.55f);
    EXPECT_GT(position().z, 27.2f);
    EXPECT_LT(std::abs(body_->forwardSpeed()), 0.5f);
    EXPECT_LT(std::abs(position().x), 0.5f);
}

TEST_F(VehicleBodyTest, ACarAtSpeedPassesAThinTriggerAndHearsItsEnterAndExit) {
    start();
    trace().take();
    float speedAtGate = 0;
    while (position().z < 110) {
        drive(engine::GameTime::kFixedStep, 1, 0, 0);
        if (position().z < 100) speedAtGate = body_->forwardSpeed();
    }
    EXPECT_GT(speedAtGate, 25);
    EXPECT_EQ(trace().take(), (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
