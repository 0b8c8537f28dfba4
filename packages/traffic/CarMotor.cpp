/*
 * Turns driver input into a single setControls call on the object's VehicleBody. setDriverInput
 * stamps the frame it was called in; update leaves the controls alone while that stamp is at most
 * one frame old, and otherwise drops the engine force and holds full brake. A driver therefore has
 * to call it every frame to keep moving.
 */
#include "packages/traffic/CarMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/VehicleBody.h"

namespace packages {

engine::VehicleBody* CarMotor::body() {
    if (!body_) body_ = object().getComponent<engine::VehicleBody>();
    return body_.get();
}

void CarMotor::start() {
    // Parked until someone drives it.
    if (engine::VehicleBody* b = body()) b->setControls(0, 0, 1);
}

void CarMotor::update() {
    // Input of this frame or the last counts whichever of the driver and the motor updates first.
    if (world().time().frameCount() - lastInputFrame_ <= 1) return;
    if (engine::VehicleBody* b = body()) b->setControls(0, 0, 1);
}

// A non-finite throttle or steer counts as 0, because clamp would let NaN through to the physics.
void CarMotor::setDriverInput(float throttle, float steer, bool brake) {
    engine::VehicleBody* b = body();
    if (!b) return;
    lastInputFrame_ = world().time().frameCount();
    throttle = std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f;
    steer = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    const float speed = b->forwardSpeed();
    float force = 0;
    float braking = brake ? 1.0f : 0.0f;
    if (!brake) {
        // Full reverse (-1) at speed 10 gives -10, so it brakes fully; at speed 0.4 the product is
        // -0.4 and reverse force may start.
        if (throttle * speed < -0.5f) {
            // Throttle against the motion brakes first; the other way starts once it stands.
            braking = std::abs(throttle);
        } else if (throttle > 0) {
            force = speed < topSpeed ? throttle : 0.0f;
        } else if (throttle < 0) {
            force = -speed < reverseSpeed ? throttle * reverseThrottle : 0.0f;
        } else {
            braking = coastBrake;
        }
    }
    // With the defaults, speed 15 is a share of 0.5 and leaves 0.7 of the lock. The floor on
    // topSpeed avoids dividing by zero.
    const float share = std::clamp(std::abs(speed) / std::max(topSpeed, 1e-3f), 0.0f, 1.0f);
    const float lock = 1.0f + (steerAtTopSpeed - 1.0f) * share;
    b->setControls(force, steer * lock, braking);
}

float CarMotor::forwardSpeed() const {
    // Being const, this cannot fill the cache, so it looks the body up again until body() has.
    const engine::VehicleBody* b = body_ ? body_.get() : object().getComponent<engine::VehicleBody>();
    return b ? b->forwardSpeed() : 0.0f;
}

void CarMotor::reflect(engine::TypeBuilder<CarMotor>& b) {
    b.field("topSpeed", &CarMotor::topSpeed)
        .field("reverseSpeed", &CarMotor::reverseSpeed)
        .field("reverseThrottle", &CarMotor::reverseThrottle)
        .field("coastBrake", &CarMotor::coastBrake)
        .field("steerAtTopSpeed", &CarMotor::steerAtTopSpeed)
        .field("seat", &CarMotor::seat);
}

}  // namespace packages
