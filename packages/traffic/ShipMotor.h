#pragma once
// A boat's motor: floats on the water (a gentle bob about the water's height), sails ahead or back
// with the throttle and turns with the steer, and never leaves its area of water, bow and stern. Moves its
// body by continuous moves, so triggers on the way see it pass.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/traffic/VehicleMotor.h"
#include "packages/traffic/WaterArea.h"

namespace packages {

class ShipMotor : public engine::Component, public VehicleMotor {
  public:
    float waterHeight = 0;      // the water's surface, world y
    float bobHeight = 0.08f;    // how far above and below the surface the hull rises and sinks
    float bobPeriod = 3.0f;     // seconds
    float maxSpeed = 8.0f;      // ahead, units per second
    float maxReverse = 3.0f;    // astern
    float acceleration = 2.5f;  // units per second per second under throttle
    float drag = 1.0f;          // slowing with the throttle closed
    float braking = 5.0f;       // slowing with the brake held
    float turnRate = 35.0f;     // degrees per second at full steer and speed
    WaterArea area;             // the water it sails on (x, z corners); none: anywhere
    float hullLength = 0;       // bow to stern, both kept on the area's water; 0: the centre only
    // Where the driver's feet go (VehicleMotor::seatPosition).
    glm::vec3 seat{0, 0.4f, 0};

    void setDriverInput(float throttle, float steer, bool brake) override;
    float forwardSpeed() const override { return speed_; }
    glm::vec3 seatPosition() const override { return seat; }

    void update() override;
    static void reflect(engine::TypeBuilder<ShipMotor>& b);

  private:
    // Whether the hull, its centre at (x, z) and heading `yaw`, lies on the area's water.
    bool fits(glm::vec2 centre, float yaw) const;
    void moveTo(glm::vec3 position, float yaw);

    float throttle_ = 0;
    float steer_ = 0;
    bool brake_ = true;  // nobody aboard: held still
    float speed_ = 0;
};

}  // namespace packages
