#pragma once
// A wheeled vehicle on Bullet's raycast vehicle: the tuning of its wheels, suspension, engine,
// brakes and steering, and the controls its motor sets. The physics service steps it in each
// fixed step and moves the object's Rigidbody (and with it the colliders) to the chassis' pose.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class VehicleChassis;

class VehicleBody : public Component {
  public:
    // Where each wheel's suspension is fixed, in the object's frame (x right, y up, z forward).
    // Wheels ahead of the centre (z > 0) steer; the others are driven. All of them brake.
    std::vector<glm::vec3> wheels{
        {-0.8f, 0.55f, 1.3f}, {0.8f, 0.55f, 1.3f}, {-0.8f, 0.55f, -1.3f}, {0.8f, 0.55f, -1.3f}};
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.3f;
    // Spring rate per unit of chassis mass: a wheel carries mass * g / wheels at a compression
    // of g / (wheels * stiffness).
    float suspensionStiffness = 20.0f;
    float suspensionCompression = 4.4f;  // damping while the spring closes
    float suspensionRelaxation = 2.3f;   // damping while it opens
    float wheelFriction = 2.0f;          // grip before a wheel slides
    float rollInfluence = 0.1f;          // how much of the side forces rolls the chassis
    float mass = 800.0f;
    // The chassis' box, for its inertia; the object's solid collider is what walls meet.
    glm::vec3 chassisSize{2.0f, 1.0f, 4.0f};
    float maxEngineForce = 4000.0f;
    float maxBrake = 60.0f;
    float maxSteerAngle = 30.0f;  // degrees
    // A motorbike keeps upright: the chassis turns about the vertical only.
    bool keepUpright = false;

    // throttle -1 to 1 (of maxEngineForce), steer -1 (left) to 1 (right), brake 0 to 1 (of
    // maxBrake). Any control other than "no throttle, no steering, brake held" wakes a resting
    // vehicle.
    void setControls(float throttle, float steer, float brake);
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float brake() const { return brake_; }

    // Speed along its heading, units per second (negative going backwards).
    float forwardSpeed() const;
    glm::vec3 velocity() const;
    int wheelsOnGround() const;
    // A resting vehicle is left where it stands (also in mid-air) until its controls or wake()
    // set it going; one that has stood still for a while rests again. Put somewhere else (its
    // transform set), it stands there from a standstill, resting or not as before.
    bool resting() const;
    void wake();

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<VehicleBody>& b);

  private:
    friend class VehicleWorld;
    VehicleChassis* chassis_ = nullptr;  // while the physics service steps it
    float throttle_ = 0.0f;
    float steer_ = 0.0f;
    float brake_ = 0.0f;
};

}  // namespace engine
