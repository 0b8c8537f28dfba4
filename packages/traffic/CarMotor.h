#pragma once
// The motor of a car or motorbike: turns the driver's throttle, steering and brake into the
// engine force, steering and brakes of the VehicleBody on the same object. Without a driver (no
// input for a whole frame) it holds the brake.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "packages/traffic/VehicleMotor.h"

namespace engine {
class VehicleBody;
}

namespace packages {

class CarMotor : public engine::Component, public VehicleMotor {
  public:
    float topSpeed = 30.0f;        // units per second ahead; no engine force beyond it
    float reverseSpeed = 8.0f;     // units per second backwards
    float reverseThrottle = 0.5f;  // of the engine's force, going backwards
    float coastBrake = 0.15f;      // of the full brake, with no throttle and no brake pressed
    // Steering at top speed, as a share of the full lock; less lock keeps fast turns on the road.
    float steerAtTopSpeed = 0.4f;
    glm::vec3 seat{0, 0.4f, 0};  // see VehicleMotor::seatPosition

    void setDriverInput(float throttle, float steer, bool brake) override;
    float forwardSpeed() const override;
    glm::vec3 seatPosition() const override { return seat; }

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<CarMotor>& b);

  private:
    engine::VehicleBody* body();
    engine::Ref<engine::VehicleBody> body_;
    std::int64_t lastInputFrame_ = -2;  // the frame of the last driver input
};

}  // namespace packages
