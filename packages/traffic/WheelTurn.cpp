#include "packages/traffic/WheelTurn.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/VehicleBody.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"

namespace packages {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}

float WheelTurn::spinRate(float speed, float radius) {
    if (radius <= 0) return 0;
    // Speed over radius is in radians: 4 units per second on a 0.4 radius is 10 radians, about 573
    // degrees, per second.
    return speed / radius * kDegrees;
}

float WheelTurn::steerFromTurn(float yawRate, float speed, float wheelBase, float maxSteer) {
    // Below a walking pace the measured turn is mostly noise of the lane's corners.
    if (std::abs(speed) < 0.5f) return 0;
    // Inverts yaw rate = speed * tan(steer) / wheelBase. At 57.3 degrees per second, speed 5.2 and
    // wheel base 2.6 this is atan(0.5), about 26.6 degrees. A negative speed flips the sign, as
    // the same steering turns a reversing vehicle the other way.
    const float angle = std::atan(yawRate / kDegrees * wheelBase / speed) * kDegrees;
    return std::clamp(angle, -maxSteer, maxSteer);
}

glm::quat WheelTurn::pose(float rollDeg, float steerDeg) {
    // The cylinder's axis (y) laid along the axle (x), then rolled about the axle, then steered.
    static const glm::quat lay = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat rolled = glm::angleAxis(glm::radians(rollDeg), glm::vec3(1, 0, 0));
    // Most wheels are not steered (or go straight on): the turn by nothing is the very quaternion
    // angleAxis gives for it, without its sine and cosine.
    const glm::quat steered = steerDeg == 0 && !std::signbit(steerDeg)
                                  ? glm::quat(1, 0, 0, 0)
                                  : glm::angleAxis(glm::radians(steerDeg), glm::vec3(0, 1, 0));
    return steered * rolled * lay;
}

void WheelTurn::findVehicle() {
    auto* body = object().getComponentInParent<engine::VehicleBody>();
    body_ = engine::Ref<engine::VehicleBody>(body);
    vehicle_ = engine::Ref<engine::SceneObject>(body ? &body->object() : object().parent());
}

void WheelTurn::start() {
    findVehicle();
    if (const engine::SceneObject* v = vehicle_.get()) {
        lastPosition_ = v->transform().position();
        lastForward_ = v->transform().forward();
        reach_ = glm::distance(transform().position(), lastPosition_);
    }
    transform().setLocalRotation(pose(roll, 0));
}

void WheelTurn::update() {
    const float dt = world().time().deltaTime();
    const engine::SceneObject* v = vehicle_.get();
    if (dt <= 0 || !v) return;
    const glm::vec3 position = v->transform().position();
    const glm::vec3 forward = v->transform().forward();
    float speed = 0;
    float steer = 0;
    if (const engine::VehicleBody* body = body_.get()) {
        speed = body->forwardSpeed();
        steer = body->steer() * body->maxSteerAngle;
    } else {
        speed = glm::dot(position - lastPosition_, forward) / dt;
        if (steers) {
            // Turning right (clockwise seen from above) counts positive, as steering does.
            const glm::vec3 a{lastForward_.x, 0, lastForward_.z}, b{forward.x, 0, forward.z};
            const float turn = std::atan2(a.z * b.x - a.x * b.z, glm::dot(a, b)) * kDegrees;
            steer = steerFromTurn(turn / dt, speed, wheelBase, maxSteer);
        }
    }
    lastPosition_ = position;
    lastForward_ = forward;
    roll = std::fmod(roll + spinRate(speed, radius) * dt, 360.0f);
    steerAngle_ = steers ? steer : 0;
    // The pose is made of the roll and steering alone, so a wheel out of view only keeps count of
    // them and takes its pose once it is seen again (most of the town's wheels are out of view).
    if (seen(position)) transform().setLocalRotation(pose(roll, steerAngle_));
}

bool WheelTurn::seen(glm::vec3 vehiclePosition) const {
    const auto* render = findService<engine::RenderSystem>();
    const engine::CameraView* view = render ? render->activeView() : nullptr;
    // A sphere about the vehicle that holds the wheel wherever the vehicle turns.
    return !view || view->sees(vehiclePosition, reach_ + radius);
}

void WheelTurn::reflect(engine::TypeBuilder<WheelTurn>& b) {
    b.field("radius", &WheelTurn::radius)
        .field("steers", &WheelTurn::steers)
        .field("maxSteer", &WheelTurn::maxSteer)
        .field("wheelBase", &WheelTurn::wheelBase)
        .field("roll", &WheelTurn::roll);
}

}  // namespace packages
