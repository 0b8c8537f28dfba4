#include "packages/traffic/ShipMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Euler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace packages {

namespace {
float approach(float value, float goal, float step) {
    // The step cannot pass the goal: 7.98 towards 8 by 0.05 gives 8, not 8.03.
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}
}  // namespace

void ShipMotor::reflect(engine::TypeBuilder<ShipMotor>& b) {
    b.field("waterHeight", &ShipMotor::waterHeight)
        .field("bobHeight", &ShipMotor::bobHeight)
        .field("bobPeriod", &ShipMotor::bobPeriod)
        .field("maxSpeed", &ShipMotor::maxSpeed)
        .field("maxReverse", &ShipMotor::maxReverse)
        .field("acceleration", &ShipMotor::acceleration)
        .field("drag", &ShipMotor::drag)
        .field("braking", &ShipMotor::braking)
        .field("turnRate", &ShipMotor::turnRate)
        .field("hullLength", &ShipMotor::hullLength)
        .field("seat", &ShipMotor::seat)
        .field("area", &ShipMotor::area);
}

void ShipMotor::setDriverInput(float throttle, float steer, bool brake) {
    // NaN from a broken stick counts as no input.
    throttle_ = std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f;
    steer_ = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    brake_ = brake;
}

void ShipMotor::update() {
    const engine::GameTime& time = world().time();
    const float dt = time.deltaTime();
    if (dt <= 0) return;

    const float goal = throttle_ >= 0 ? throttle_ * maxSpeed : throttle_ * maxReverse;
    if (brake_)
        speed_ = approach(speed_, 0, braking * dt);
    else if (throttle_ != 0)
        speed_ = approach(speed_, goal, acceleration * dt);
    else
        speed_ = approach(speed_, 0, drag * dt);

    // A boat turns by its rudder: only as it makes way, and the other way round going astern.
    const float way = maxSpeed > 0 ? std::clamp(speed_ / maxSpeed * 2.0f, -1.0f, 1.0f) : 0.0f;
    const float yawNow = transform().eulerAngles().y;
    float yaw = yawNow + steer_ * turnRate * way * dt;

    glm::vec3 p = transform().position();
    const glm::vec2 from{p.x, p.z};
    // At the water's edge the boat slides along it where it can, and stops where it cannot; a turn
    // that would swing its bow or stern out of the water is not taken, and it holds its course.
    bool moved = false;
    for (const float course : {yaw, yawNow}) {
        const glm::vec3 step = engine::Euler::toQuat({0, course, 0}) * glm::vec3(0, 0, speed_ * dt);
        const glm::vec2 ahead = from + glm::vec2(step.x, step.z);
        const glm::vec2 alongX = from + glm::vec2(step.x, 0);
        const glm::vec2 alongZ = from + glm::vec2(0, step.z);
        glm::vec2 to = ahead;
        if (!fits(ahead, course)) {
            to = fits(alongX, course) ? alongX : alongZ;
            if (!fits(to, course)) continue;
            speed_ *= 0.5f;  // scraping along the edge
        }
        p.x = to.x;
        p.z = to.y;
        yaw = course;
        moved = true;
        break;
    }
    if (!moved) {
        speed_ = 0;
        yaw = yawNow;
    }

    const float period = std::max(bobPeriod, 0.1f);
    p.y = waterHeight + bobHeight * std::sin(time.time() * 2.0f * glm::pi<float>() / period);
    moveTo(p, yaw);
}

bool ShipMotor::fits(glm::vec2 centre, float yaw) const {
    if (hullLength <= 0) return area.contains(centre);
    const glm::vec3 half = engine::Euler::toQuat({0, yaw, 0}) * glm::vec3(0, 0, hullLength * 0.5f);
    const glm::vec2 toBow{half.x, half.z};
    return area.contains(centre + toBow) && area.contains(centre - toBow);
}

void ShipMotor::moveTo(glm::vec3 position, float yaw) {
    const glm::quat rotation = engine::Euler::toQuat({0, yaw, 0});
    if (auto* body = object().getComponent<engine::Rigidbody>()) {
        body->movePosition(position);
        body->moveRotation(rotation);
    } else {
        transform().setPosition(position);
        transform().setRotation(rotation);
    }
}

}  // namespace packages
