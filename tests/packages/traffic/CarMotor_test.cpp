// The town's cars and motorbike under their motor, on a long flat street: parked they hold the
// brake; driven they go down the street and stay on it and upright, keep to their top and reverse
// speeds, turn where steered, and stop under the brake or when nobody drives them.

#include "packages/traffic/CarMotor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/VehicleBody.h"
#include "game/registry.h"
#include "tests/support/EngineFixture.h"

namespace {

// Reads a vehicle's JSON from the source tree, so the tests drive the data the game ships. A file
// that can't be opened gives an empty string here, not an error.
std::string shippedPrefab(const std::string& name) {
    std::ifstream in(std::filesystem::path(KS_SOURCE_DIR) / "assets" / "prefabs" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CarMotorTest : public tests::EngineFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    // The shipped vehicles carry the game's components too (their turning wheels, how they are
    // ridden).
    void registerTypes(engine::TypeRegistry& types) override { game::registerTypes(types); }
    void SetUp() override {
        const std::string prefab = GetParam();
        // The prefabs folder sits beside the folder that holds the scene file, hence the two steps
        // up.
        std::filesystem::create_directories(sceneFile("Street").parent_path().parent_path() / "prefabs");
        writeFile("prefabs/" + prefab + ".json", shippedPrefab(prefab));
        // The street box is 1 high and centred at y -0.5, so its top lies at y 0. Along z it runs
        // from -50 to 350, which leaves room to reverse from the origin.
        writeScene("Street", R"({ "objects": [
          { "name": "Street", "position": [0, -0.5, 150], "components": [
              { "type": "Collider", "size": [120, 1, 400] } ] },
          { "template": ")" + prefab +
                                 R"(", "name": "Vehicle" } ] })");
        ASSERT_TRUE(engine().scenes().loadNow("Street"));
        vehicle_ = world().findObject("Vehicle");
        ASSERT_NE(vehicle_, nullptr);
        motor_ = vehicle_->getComponent<packages::CarMotor>();
        body_ = vehicle_->getComponent<engine::VehicleBody>();
        ASSERT_TRUE(motor_ && body_);
        // One frame passes before each test body, so the parked test can read the brake straight
        // away.
        frame();
    }
    // The driver's controls in every frame for `seconds`.
    void drive(float seconds, float throttle, float steer, bool brake) {
        // The input is given again before each frame, because a motor that gets none counts as
        // having no driver and stops.
        for (float t = 0; t < seconds; t += kFrame) {
            motor_->setDriverInput(throttle, steer, brake);
            frame();
        }
    }
    glm::vec3 position() const { return vehicle_->transform().position(); }
    // The cosine of the lean from vertical: 1 is level, 0.995 about 5.7 degrees and 0.99 about 8.
    float upright() const { return glm::dot(vehicle_->transform().up(), glm::vec3(0, 1, 0)); }

    engine::SceneObject* vehicle_ = nullptr;
    packages::CarMotor* motor_ = nullptr;
    engine::VehicleBody* body_ = nullptr;
};

TEST_P(CarMotorTest, ParkedItHoldsTheBrakeAndStaysPut) {
    EXPECT_EQ(body_->brake(), 1.0f);
    run(1.0f);
    EXPECT_TRUE(body_->resting());
    EXPECT_EQ(position(), glm::vec3(0));
}

TEST_P(CarMotorTest, FullThrottleGoesDownTheStreetUprightAndKeepsToItsTopSpeed) {
    float seconds = 0;
    // Driving in tenths of a second checks line and lean all the way along. The 12 second cap ends
    // the loop for a vehicle that never gets there, and the checks below then fail.
    while (position().z < 50 && seconds < 12) {
        drive(0.1f, 1, 0, false);
        seconds += 0.1f;
        ASSERT_LT(std::abs(position().x), 0.5f);
        ASSERT_GT(upright(), 0.995f);
    }
    EXPECT_GE(position().z, 50);
    EXPECT_LT(seconds, 8);
    EXPECT_NEAR(position().y, 0, 0.1f);
    drive(8, 1, 0, false);
    EXPECT_LT(motor_->forwardSpeed(), motor_->topSpeed + 0.5f);
    EXPECT_GT(motor_->forwardSpeed(), motor_->topSpeed - 3);
}

TEST_P(CarMotorTest, ReverseKeepsToItsSpeedAndThrottleAgainstTheMotionBrakesFirst) {
    drive(3, -1, 0, false);
    EXPECT_LT(motor_->forwardSpeed(), -1);
    EXPECT_GT(motor_->forwardSpeed(), -motor_->reverseSpeed - 0.5f);
    EXPECT_LT(position().z, -2);
    // After 0.2 seconds it is still rolling backwards, so forward throttle must show up as full
    // brake and no drive.
    drive(0.2f, 1, 0, false);
    EXPECT_EQ(body_->throttle(), 0.0f);
    EXPECT_EQ(body_->brake(), 1.0f);
    drive(2.5f, 1, 0, false);
    EXPECT_EQ(body_->throttle(), 1.0f);
    EXPECT_GT(motor_->forwardSpeed(), 1);
}

TEST_P(CarMotorTest, SteeringTurnsItAndItStaysUpright) {
    // It gathers way in a straight line first, so that the steering has motion to act on.
    drive(2, 0.6f, 0, false);
    drive(1, 0.6f, 1, false);
    // Heading +z, steered right turns towards +x.
    EXPECT_GT(vehicle_->transform().forward().x, 0.3f);
    EXPECT_GT(position().x, 0.5f);
    EXPECT_GT(upright(), 0.99f);
}

TEST_P(CarMotorTest, TheBrakeOrADriverWhoStopsDrivingStopsIt) {
    // Both passes use the same vehicle, the second starting where the first stopped. In the
    // second, the full throttle last given must not live on once the calls cease.
    for (const bool fed : {true, false}) {
        SCOPED_TRACE(fed ? "brake pressed" : "no input");
        drive(3, 1, 0, false);
        ASSERT_GT(motor_->forwardSpeed(), 8);
        if (fed)
            drive(4, 0, 0, true);
        else
            run(4);
        EXPECT_LT(std::abs(motor_->forwardSpeed()), 0.05f);
        EXPECT_EQ(body_->brake(), 1.0f);
        EXPECT_GT(upright(), 0.99f);
    }
}

TEST_P(CarMotorTest, CoastingSlowsItDown) {
    drive(2, 1, 0, false);
    const float speed = motor_->forwardSpeed();
    drive(2, 0, 0, false);
    EXPECT_LT(motor_->forwardSpeed(), speed - 1);
    // Still rolling after two seconds: letting go of the throttle while input keeps coming must
    // not act like the brake.
    EXPECT_GT(motor_->forwardSpeed(), 0.5f);
}

// Each name must match a file in assets/prefabs whose root object has both a CarMotor and a
// VehicleBody, or SetUp fails.
INSTANTIATE_TEST_SUITE_P(TownVehicles, CarMotorTest, ::testing::Values("RetroCar", "Motorbike"));

}  // namespace
