#pragma once
// A vehicle's wheel that rolls with the vehicle's speed and, on a steered wheel, turns with its
// steering. Put it on the wheel's own object (a child of the vehicle, its shape a cylinder whose
// axis is the object's y): it sets the object's local rotation each frame. Speed and steering
// come from the VehicleBody above it; a vehicle without one (a traffic car) is measured by how it
// moves and turns. Out of the drawing camera's view the wheel keeps its roll and steering but
// leaves its rotation as it was until it is seen.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class VehicleBody;
}

namespace packages {

class WheelTurn : public engine::Component {
  public:
    float radius = 0.4f;
    bool steers = false;     // a front wheel
    float maxSteer = 30.0f;  // degrees, when no VehicleBody gives its own
    float wheelBase = 2.6f;  // front to rear axle, to read steering from a measured turn
    float roll = 0;          // degrees turned about the axle so far

    // Degrees per second about the axle at `speed` units per second (forward rolls forward).
    static float spinRate(float speed, float radius);
    // Steering angle in degrees that turns a vehicle at `yawRate` (degrees per second) while it
    // moves at `speed`; none while it stands, and no more than `maxSteer` either way.
    static float steerFromTurn(float yawRate, float speed, float wheelBase, float maxSteer);
    // The wheel's local rotation: its axle along x, rolled by `rollDeg`, steered by `steerDeg`
    // (positive to the right).
    static glm::quat pose(float rollDeg, float steerDeg);

    float steerAngle() const { return steerAngle_; }

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<WheelTurn>& b);

  private:
    // The vehicle is looked up once, at start: a wheel stays on its vehicle.
    void findVehicle();
    // Whether the camera that draws sees the wheel of the vehicle at `vehiclePosition`; with no
    // camera drawing, it is.
    bool seen(glm::vec3 vehiclePosition) const;
    engine::Ref<engine::SceneObject> vehicle_;
    engine::Ref<engine::VehicleBody> body_;
    glm::vec3 lastPosition_{0.0f};
    glm::vec3 lastForward_{0, 0, 1};
    float steerAngle_ = 0;
    float reach_ = 0;  // from the vehicle's origin to the wheel's centre
};

}  // namespace packages
