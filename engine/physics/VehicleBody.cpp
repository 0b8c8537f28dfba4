/*
 * Keeps a vehicle's control values and passes its queries on to the chassis. Enabling and
 * disabling add it to and remove it from the physics service's vehicles, if that service is found.
 * While chassis_ is null the queries answer as for a parked vehicle: zero speed, no wheels on the
 * ground, resting.
 */
#include "engine/physics/VehicleBody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/VehicleChassis.h"
#include "engine/physics/VehicleWorld.h"

namespace engine {

void VehicleBody::setControls(float throttle, float steer, float brake) {
    throttle_ = throttle;
    steer_ = steer;
    brake_ = brake;
    // Throttle 0, steer 0 and brake 0.5 still wake the chassis, because the brake is below 1; with
    // brake 1 they leave it as it is. The controls are stored first, so they are kept even with no
    // chassis.
    if (chassis_ && (throttle != 0.0f || steer != 0.0f || brake < 1.0f)) chassis_->wake();
}

float VehicleBody::forwardSpeed() const {
    return chassis_ ? chassis_->forwardSpeed() : 0.0f;
}

glm::vec3 VehicleBody::velocity() const {
    return chassis_ ? chassis_->velocity() : glm::vec3(0.0f);
}

int VehicleBody::wheelsOnGround() const {
    return chassis_ ? chassis_->wheelsOnGround() : 0;
}

bool VehicleBody::resting() const {
    return !chassis_ || chassis_->resting();
}

void VehicleBody::wake() {
    if (chassis_) chassis_->wake();
}

void VehicleBody::onEnable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->vehicles().add(*this);
}

void VehicleBody::onDisable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->vehicles().remove(*this);
}

// The controls bind to the private fields, so a value written through these bindings bypasses
// setControls and does not wake the chassis.
void VehicleBody::reflect(TypeBuilder<VehicleBody>& b) {
    b.field("wheels", &VehicleBody::wheels)
        .field("wheelRadius", &VehicleBody::wheelRadius)
        .field("suspensionRestLength", &VehicleBody::suspensionRestLength)
        .field("suspensionStiffness", &VehicleBody::suspensionStiffness)
        .field("suspensionCompression", &VehicleBody::suspensionCompression)
        .field("suspensionRelaxation", &VehicleBody::suspensionRelaxation)
        .field("wheelFriction", &VehicleBody::wheelFriction)
        .field("rollInfluence", &VehicleBody::rollInfluence)
        .field("mass", &VehicleBody::mass)
        .field("chassisSize", &VehicleBody::chassisSize)
        .field("maxEngineForce", &VehicleBody::maxEngineForce)
        .field("maxBrake", &VehicleBody::maxBrake)
        .field("maxSteerAngle", &VehicleBody::maxSteerAngle)
        .field("keepUpright", &VehicleBody::keepUpright)
        .field("throttle", &VehicleBody::throttle_)
        .field("steer", &VehicleBody::steer_)
        .field("brake", &VehicleBody::brake_);
}

}  // namespace engine
