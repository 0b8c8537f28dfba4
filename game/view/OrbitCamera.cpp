#include "game/view/OrbitCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Euler.h"
#include "engine/core/Log.h"
#include "engine/core/ValueText.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/settings/Settings.h"
#include "game/state/SaveSystem.h"
#include "game/view/SmoothDamp.h"
#include "packages/horse/Horse.h"
#include "packages/joystick/Joystick.h"
#include "packages/traffic/ChaseCamera.h"
#include "packages/traffic/ControlManager.h"
#include "packages/traffic/VehicleBoarding.h"

namespace game {

namespace {
bool inTown(const engine::World& world) {
    const engine::Scene* s = world.activeScene();
    return s && s->name() == "City";
}

// The body of what the player rides (a vehicle or a horse), which the camera looks through.
engine::BodyId riddenBy(const engine::World& world, const engine::SceneObject& rider) {
    const engine::SceneObject* mount = nullptr;
    if (const auto* boarding = rider.getComponent<packages::VehicleBoarding>(); boarding && boarding->sit)
        mount = boarding->vehicle();
    if (!mount) {
        if (const packages::Horse* horse = packages::Horse::carrying(world, rider)) mount = &horse->object();
    }
    const auto* body = mount ? mount->getComponent<engine::Rigidbody>() : nullptr;
    return body ? body->physicsId() : engine::BodyId{};
}
}  // namespace

// With limits -40 and 60, 370 becomes 10, but 800 becomes only 440 and ends at 60. min must not
// exceed max, as std::clamp requires.
float OrbitCameraBase::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

// With speed 2 and angle 1, time 0 gives -0.5, time 0.25 gives 0 and time 0.5 gives the peak of
// 0.5, after which the value falls again.
float OrbitCameraBase::CameraMotion(float time, float speed, float angle) {
    // Also keeps the period above zero for the division below.
    if (angle <= 0) return 0;
    const float u = time * speed;
    const float period = 2 * angle;
    const float p = std::clamp(u - std::floor(u / period) * period, 0.0f, period);
    return (angle - std::abs(p - angle)) - angle * 0.5f;
}

void OrbitCameraBase::startCamera() {
    engine::World& w = world();
    if (inTown(w)) {
        SaveSystem* save = SaveSystem::instance.get();
        if (!save) return;
        if (save->saved && target && !groundUnder(save->pos)) {
            const glm::vec3 p = save->pos;
            service<engine::Log>().info("the saved place (" + engine::ValueText::ofFloat(p.x) + ", " +
                                        engine::ValueText::ofFloat(p.y) + ", " +
                                        engine::ValueText::ofFloat(p.z) +
                                        ") has no ground under it: the player starts at the town's start");
        } else if (save->saved && target) {
            engine::Transform& t = target->transform();
            t.setPosition(save->pos);
            // The quaternion's x and z, read as degrees, tilt the target by less than a degree.
            glm::quat q = transform().rotation();
            t.setRotation(engine::Euler::toQuat({q.x, save->rot + 180, q.z}));
            q = transform().rotation();
            transform().setRotation(engine::Euler::toQuat({q.x, save->rot + 180, q.z}));
        }
    }
    service<engine::Input>().setCursorVisible(visibleMouseCursor);
    const glm::vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
}

bool OrbitCameraBase::groundUnder(glm::vec3 feet) const {
    const auto* physics = findService<engine::PhysicsSystem>();
    if (!physics) return true;
    // From a little above, so that a point saved a hair under the street still finds it.
    constexpr float kAbove = 1.0f;
    constexpr float kBelow = 2.0f;
    return physics
        ->raycast(feet + glm::vec3(0, kAbove, 0), {0, -1, 0}, kAbove + kBelow, {engine::kAllLayers}, false)
        .has_value();
}

// The ray is only as long as the eased distance, so a hit can shorten the reach but never lengthen
// it. The field itself is left alone, and the full reach is back as soon as the view clears.
float OrbitCameraBase::AdjustLineOfSight(glm::vec3 pivot, glm::vec3 direction) const {
    const auto* physics = findService<engine::PhysicsSystem>();
    if (!physics) return distance;
    const auto hit = physics->raycast(pivot, direction, distance, lineOfSightMask);
    return hit ? hit->distance : distance;
}

void OrbitCameraBase::takeBack(glm::vec3 pivot) {
    // The angles and arm that put the camera where it stands, looking at the player's pivot.
    const glm::vec3 look = pivot - transform().position();
    const float flat = std::sqrt(look.x * look.x + look.z * look.z);
    x = xSmooth = glm::degrees(std::atan2(look.x, look.z));
    y = ySmooth = glm::degrees(std::atan2(-look.y, flat));
    xVelocity = yVelocity = distanceVelocity = 0;
    distance = glm::length(look);
    sweep_.reset();
}

void OrbitCameraBase::lateUpdateCamera() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    if (const auto* chase = object().getComponent<packages::ChaseCamera>(); chase && chase->inCharge()) {
        handedOver_ = true;
        return;
    }
    if (handedOver_) {
        handedOver_ = false;
        takeBack(t->transform().position() + targetPos);
    }
    auto* body = t->getComponent<engine::Rigidbody>();
    const packages::ControlManager* control = packages::ControlManager::instance.get();
    if (!control) return;
    const engine::Input& in = service<engine::Input>();
    const float dt = world().time().deltaTime();

    float h = 0;
    float w = 0;
    bool input = true;
    if (control->controlMode == packages::ControlManager::kMouse) {
        // The player's mouse settings: a sensitivity, and the vertical axis turned round if asked.
        const auto* settings = findService<Settings>();
        const float sensitivity = settings ? settings->mouseSensitivity() : 1.0f;
        h = in.getAxis("Mouse X") * sensitivity;
        w = in.getAxis("Mouse Y") * sensitivity * (settings && settings->invertMouse() ? -1.0f : 1.0f);
    } else if (control->controlMode == packages::ControlManager::kTouch) {
        h = packages::Joystick::axis(in, "Camera X");
        w = packages::Joystick::axis(in, "Camera Y");
    } else {
        input = false;
    }
    if (input) {
        // A fixed factor per frame, not the frame time: turning follows the frame rate.
        x += h * xSpeed * 0.02f;
        y -= w * ySpeed * 0.02f;
        xSmooth2 = SmoothDamp::step(xSmooth2, h / 5, xSmooth2Velocity, 0.1f, dt);
        ySmooth2 = SmoothDamp::step(ySmooth2, w / 5, ySmooth2Velocity, 0.1f, dt);
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    distance = SmoothDamp::step(distance, std::clamp(y / 30, -100.0f, 0.0f) + cameraDistance,
                                distanceVelocity, 0.2f, dt);
    if (!body) return;

    const float s = glm::length(body->velocity());
    const float now = world().time().time();
    xSmooth = SmoothDamp::step(xSmooth, x + CameraMotion(now, sway_.yawSpeed, sway_.yawAngle) * s, xVelocity,
                               smoothTime, dt);
    ySmooth = SmoothDamp::step(ySmooth, y + CameraMotion(now, sway_.pitchSpeed, sway_.pitchAngle) * s,
                               yVelocity, smoothTime, dt);
    zSmooth = SmoothDamp::step(zSmooth, CameraMotion(now, sway_.rollSpeed, sway_.rollAngle) * s, zVelocity,
                               smoothTime, dt);
    rotation = engine::Euler::toQuat({ySmooth, xSmooth, zSmooth});

    // The pivot's sideways shift uses the camera's rotation as it still stands from last frame.
    const glm::vec3 side = transform().transformDirection({std::clamp(xSmooth2, -0.4f, 0.4f), 0, 0});
    const glm::vec3 up{0, targetOffset.y - std::clamp(ySmooth2, -0.2f, 0.2f), 0};
    targetPos = SmoothDamp::step(targetPos, side + up, posVelocity, smoothRotate, dt);

    const glm::vec3 back = rotation * glm::vec3(0, 0, -1);
    const glm::vec3 targetPosition = t->transform().position();
    const glm::vec3 pivot = targetPosition + targetPos;
    const float reach = AdjustLineOfSight(pivot, back);
    transform().setRotation(rotation);
    glm::vec3 position = pivot + rotation * glm::vec3(targetOffset.x, 0, 0.1f) + back * reach;
    if (sway_.clampTownHeight && inTown(world())) {
        // The streets' height, or the player's where they stand lower (the beach below the streets).
        const float lowest = std::min(20.0f, targetPosition.y);
        position.y = std::clamp(position.y, lowest, 100.0f);
    }
    if (const auto* physics = findService<engine::PhysicsSystem>()) {
        const std::array<engine::BodyId, 2> ignore{body->physicsId(), riddenBy(world(), *t)};
        position = sweep_.place(*physics, pivot, position, sweepRadius, sweepMask, ignore, dt);
        if (glm::distance(position, pivot) < closeReach()) turnAside(*physics, pivot, ignore, dt);
    }
    transform().setPosition(position);
}

namespace {
// Held closer than this to the pivot (or than this share of its arm, for a short arm), the camera
// turns aside from what holds it, in steps of kAsideStep degrees either way, up to half a turn.
constexpr float kCloseReach = 1.2f;
constexpr float kCloseShare = 0.4f;
constexpr float kAsideStep = 30.0f;
// Hemmed in on every side, it looks again only after this many seconds: a search is a dozen sweeps.
constexpr float kAsideRest = 0.5f;
}  // namespace

float OrbitCameraBase::closeReach() const {
    return std::min(kCloseReach, kCloseShare * distance);
}

float OrbitCameraBase::reachAt(const engine::PhysicsSystem& physics, glm::vec3 pivot, float yaw,
                               std::span<const engine::BodyId> ignore) const {
    const glm::quat q = engine::Euler::toQuat({ySmooth, yaw, zSmooth});
    const glm::vec3 wanted =
        pivot + q * glm::vec3(targetOffset.x, 0, 0.1f) + q * glm::vec3(0, 0, -1) * distance;
    const auto hit = physics.sphereSweep(pivot, wanted, sweepRadius, sweepMask, ignore);
    return hit ? hit->distance : glm::distance(wanted, pivot);
}

void OrbitCameraBase::turnAside(const engine::PhysicsSystem& physics, glm::vec3 pivot,
                                std::span<const engine::BodyId> ignore, float dt) {
    // While time stands the view holds still.
    if (dt <= 0) return;
    if (asideRest_ > 0) {
        asideRest_ -= dt;
        return;
    }
    const float close = closeReach();
    // The view is on its way to a yaw that is clear: nothing to do but let it swing there.
    if (reachAt(physics, pivot, x, ignore) >= close) return;
    for (float aside = kAsideStep; aside <= 180.0f; aside += kAsideStep) {
        for (float side : {1.0f, -1.0f}) {
            if (reachAt(physics, pivot, x + side * aside, ignore) >= close) {
                x += side * aside;  // the yaw goal, as the player's own turn: the view eases round
                return;
            }
            if (aside >= 180.0f) break;  // half a turn either way is the same yaw
        }
    }
    asideRest_ = kAsideRest;
}

}  // namespace game
