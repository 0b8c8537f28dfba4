// The wheel of a vehicle: how fast it rolls for a speed, which way it rolls and steers, and the
// speed and steering it reads off a vehicle that is moved by hand (a traffic car has no VehicleBody).

#include "packages/traffic/WheelTurn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

using packages::WheelTurn;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(WheelTurnRates, SpeedGivesTurnRate) {
    struct Case {
        float speed, radius, degreesPerSecond;
    };
    const Case cases[] = {
        {0, 0.4f, 0},                   // standing
        {2 * kPi * 0.4f, 0.4f, 360},    // one circumference a second: one turn a second
        {-2 * kPi * 0.4f, 0.4f, -360},  // backwards rolls backwards
        {2 * kPi * 0.4f, 0.8f, 180},    // a wheel twice as large turns half as fast
        {5, 0, 0},                      // no radius: no turning rather than a division by zero
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WheelTurn::spinRate(c.speed, c.radius), c.degreesPerSecond, 1e-3f)
            << c.speed << " " << c.radius;
}

TEST(WheelTurnRates, TurnGivesSteerAngle) {
    const float wheelBase = 2.6f, speed = 8;
    // The yaw rate of a bicycle model steered by `angle`.
    const auto yawRate = [&](float angle) {
        return speed * std::tan(glm::radians(angle)) / wheelBase * 180 / kPi;
    };
    EXPECT_NEAR(WheelTurn::steerFromTurn(yawRate(12), speed, wheelBase, 30), 12, 1e-3f);
    EXPECT_NEAR(WheelTurn::steerFromTurn(yawRate(-12), speed, wheelBase, 30), -12, 1e-3f);
    EXPECT_NEAR(WheelTurn::steerFromTurn(yawRate(50), speed, wheelBase, 30), 30, 1e-3f);
    EXPECT_EQ(WheelTurn::steerFromTurn(90, 0, wheelBase, 30), 0);  // turning on the spot
}

TEST(WheelTurnPose, AxleAlongXRollsForwardAndSteersRight) {
    // The cylinder's axis lies along the axle.
    const glm::vec3 axle = WheelTurn::pose(0, 0) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(std::abs(axle.x), 1, 1e-5f);
    // The point on top of the wheel moves forward (+z) as it rolls forward.
    const glm::vec3 topLocal = glm::inverse(WheelTurn::pose(0, 0)) * glm::vec3(0, 1, 0);
    const glm::vec3 rolled = WheelTurn::pose(90, 0) * topLocal;
    EXPECT_NEAR(rolled.z, 1, 1e-5f);
    EXPECT_NEAR(rolled.y, 0, 1e-5f);
    // Steering right turns the wheel's heading (its rolling direction) towards +x.
    const glm::vec3 frontLocal = glm::inverse(WheelTurn::pose(0, 0)) * glm::vec3(0, 0, 1);
    const glm::vec3 heading = WheelTurn::pose(0, 30) * frontLocal;
    EXPECT_NEAR(heading.x, std::sin(glm::radians(30.0f)), 1e-5f);
    EXPECT_NEAR(heading.z, std::cos(glm::radians(30.0f)), 1e-5f);
}

const char* const kCart = R"({
  "objects": [
    { "name": "Cart", "position": [0, 0, 0], "children": [
      { "name": "Front", "position": [0, 0.5, 1.3],
        "components": [ { "type": "WheelTurn", "radius": 0.5, "steers": true, "maxSteer": 30, "wheelBase": 2.6 } ] },
      { "name": "Rear", "position": [0, 0.5, -1.3],
        "components": [ { "type": "WheelTurn", "radius": 0.5 } ] } ] }
  ]
})";

class WheelTurnTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Cart", kCart);
        start("Cart");
        frame();
    }
    WheelTurn& wheel(const char* name) {
        return *object(std::string("Cart/") + name).getComponent<WheelTurn>();
    }
    // Drives the cart by hand for `frames` frames at `speed`, turning `yawRate` degrees a second.
    void drive(int frames, float speed, float yawRate) {
        auto& cart = object("Cart").transform();
        for (int i = 0; i < frames; ++i) {
            cart.setRotation(glm::angleAxis(glm::radians(yawRate * kFrame), glm::vec3(0, 1, 0)) *
                             cart.rotation());
            cart.setPosition(cart.position() + cart.forward() * speed * kFrame);
            frame();
        }
    }
};

TEST_F(WheelTurnTest, MovedVehicleRollsItsWheelsAndSteersOnlyTheFront) {
    const float before = wheel("Rear").roll;
    drive(10, 2, 0);
    // 10 frames at 2 units a second on a wheel of radius 0.5: 4 radians a second.
    EXPECT_NEAR(wheel("Rear").roll - before, 10 * kFrame * 4 * 180 / kPi, 0.5f);
    EXPECT_NEAR(wheel("Front").steerAngle(), 0, 1e-3f);

    drive(5, 6, 40);  // a right-hand bend
    EXPECT_GT(wheel("Front").steerAngle(), 5);
    EXPECT_LE(wheel("Front").steerAngle(), 30);
    EXPECT_EQ(wheel("Rear").steerAngle(), 0);
    drive(5, 6, -40);
    EXPECT_LT(wheel("Front").steerAngle(), -5);
}

TEST_F(WheelTurnTest, StandingVehicleKeepsItsWheelsStill) {
    drive(3, 0, 0);
    const float roll = wheel("Rear").roll;
    drive(10, 0, 0);
    EXPECT_EQ(wheel("Rear").roll, roll);
    EXPECT_EQ(wheel("Front").steerAngle(), 0);
}

// A camera that looks at the cart from behind, then away from it and back: out of view the wheel
// keeps count of its roll but leaves its rotation; back in view its rotation is the roll's.
TEST_F(WheelTurnTest, WheelOutOfViewKeepsItsRollAndTakesItsPoseWhenSeenAgain) {
    engine::SceneObject& eye = engine().world().createObject("Eye");
    eye.transform().setPosition({0, 1, -20});
    eye.addComponent<engine::Camera>();
    drive(3, 2, 0);
    const auto local = [&] { return object("Cart/Rear").transform().localRotation(); };
    EXPECT_EQ(local(), glm::normalize(WheelTurn::pose(wheel("Rear").roll, 0))) << "in view";

    eye.transform().setEulerAngles({0, 180, 0});
    const glm::quat away = local();
    const float before = wheel("Rear").roll;
    drive(10, 2, 0);
    EXPECT_GT(wheel("Rear").roll - before, 10) << "rolled on";
    EXPECT_EQ(local(), away) << "out of view";

    eye.transform().setEulerAngles({0, 0, 0});
    frame();
    EXPECT_EQ(local(), glm::normalize(WheelTurn::pose(wheel("Rear").roll, 0))) << "seen again";
}

}  // namespace
}  // namespace game::testing
