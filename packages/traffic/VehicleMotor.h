#pragma once
// What a drivable vehicle (car, motorbike, ship) takes from whoever drives it. The boarding logic
// finds it on the vehicle and feeds it the driver's controls each frame, and neutral ones (no
// throttle, brake held) while nobody drives.

namespace packages {

class VehicleMotor {
  public:
    virtual ~VehicleMotor() = default;
    // throttle -1 (full reverse) to 1 (full ahead), steer -1 (left) to 1 (right).
    virtual void setDriverInput(float throttle, float steer, bool brake) = 0;
    // Speed along its heading, units per second (negative when going backwards).
    virtual float forwardSpeed() const = 0;
};

}  // namespace packages
