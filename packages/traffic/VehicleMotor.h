#pragma once
// What a drivable vehicle (car, motorbike, ship) takes from whoever drives it. The boarding logic
// finds it on the vehicle and feeds it the driver's controls each frame, and neutral ones (no
// throttle, brake held) while nobody drives; it carries the driver at the vehicle's seat.

#include <glm/vec3.hpp>

namespace packages {

class VehicleMotor {
  public:
    virtual ~VehicleMotor() = default;
    // throttle -1 (full reverse) to 1 (full ahead), steer -1 (left) to 1 (right).
    virtual void setDriverInput(float throttle, float steer, bool brake) = 0;
    // Speed along its heading, units per second (negative when going backwards).
    virtual float forwardSpeed() const = 0;
    // Where the driver's feet go, in the vehicle's own frame: on a motorbike's saddle, low in a
    // car's cabin, on a boat's deck.
    virtual glm::vec3 seatPosition() const = 0;
};

}  // namespace packages
