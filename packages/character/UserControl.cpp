/*
 * Walks, runs and jumps a character from keys and joystick, relative to the camera in use. Each
 * update turns the input into a flat direction, lets CharacterMotion resolve the step against the
 * colliders, then passes position, facing and velocity to the Rigidbody, or the first two to the
 * transform when there is none. The grounded flag and vertical speed carry a jump or fall from
 * frame to frame, and the animator flags are derived from them.
 */
#include "packages/character/UserControl.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Euler.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "packages/joystick/Joystick.h"

namespace packages {

namespace {
// Below this share of full input the character walks, above it runs.
constexpr float kRunInput = 0.6f;

// Gives the unit horizontal direction, or zero for a nearly vertical vector, where dividing by the
// tiny length would blow up.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0);
}
}  // namespace

// Keeps the camera found earlier while it stays enabled, so the world is searched only when it is
// lost. May return null; update then steers by the world axes.
engine::Camera* UserControl::viewCamera() {
    if (camera_ && camera_->isActiveAndEnabled()) return camera_.get();
    camera_.reset();
    for (engine::Camera* c : world().findAll<engine::Camera>()) {
        if (c->isActiveAndEnabled()) {
            camera_ = c;
            break;
        }
    }
    return camera_.get();
}

const engine::Collider* UserControl::solidCollider() const {
    for (const engine::Collider* c : object().getComponents<engine::Collider>())
        if (!c->isTrigger && c->isActiveAndEnabled() && c->physicsId().valid()) return c;
    return nullptr;
}

// Only leaves a request: the next update uses it if grounded and drops it otherwise, so a press in
// mid-air does not fire on landing.
void UserControl::Jump() {
    jumpAsked_ = true;
}

void UserControl::onEnable() {
    // Wherever it was put, it looks for the ground at once.
    grounded_ = true;
    verticalSpeed_ = 0;
    jumpAsked_ = false;
    placed_.reset();
    animate(false, false, false);
}

void UserControl::update() {
    engine::World& w = world();
    const auto* input = findService<engine::Input>();
    auto* body = object().getComponent<engine::Rigidbody>();
    const float dt = w.time().deltaTime();
    float h = 0;
    float v = 0;
    if (input) {
        h = std::clamp(input->getAxis("Horizontal") + Joystick::axis(*input, "Move X"), -1.0f, 1.0f);
        v = std::clamp(input->getAxis("Vertical") + Joystick::axis(*input, "Move Y"), -1.0f, 1.0f);
        if (input->getKeyDown("space")) jumpAsked_ = true;
    }
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    if (engine::Camera* cam = viewCamera()) {
        forward = flat(cam->transform().forward());
        right = flat(cam->transform().right());
    }
    glm::vec3 dir = forward * v + right * h;
    // Full input on both axes has length 1.41 and is cut to 1, so diagonals are no faster; shorter
    // input stays as it is and moves slower.
    if (glm::length(dir) > 1) dir = glm::normalize(dir);
    const glm::vec3 walk = dir * walkSpeed * dt;

    // Put somewhere by something else (a script, a fall caught), it stands there from rest and
    // looks for the ground anew.
    if (placed_ && transform().position() != *placed_) {
        verticalSpeed_ = 0;
        grounded_ = true;
    }
    if (jumpAsked_ && grounded_) {
        verticalSpeed_ = jumpSpeed;
        grounded_ = false;
    }
    jumpAsked_ = false;
    // Runs in the jump's own frame too: with jumpSpeed 5, gravity 10 and dt 0.02 the first step
    // rises at 4.8.
    if (!grounded_) verticalSpeed_ -= gravity * dt;

    const glm::vec3 from = transform().position();
    glm::vec3 to = from + walk;
    auto* physics = findService<engine::PhysicsSystem>();
    const engine::Collider* collider = solidCollider();
    // Without physics or a solid collider the walk is applied unchecked, with no vertical
    // movement.
    if (physics && collider && dt > 0) {
        engine::CharacterMotion::Settings settings;
        settings.stepHeight = stepHeight;
        settings.maxSlopeDeg = maxSlope;
        const auto r = engine::CharacterMotion(settings).move(
            physics->queryWorld(), collider->physicsId(),
            {from, transform().rotation(), transform().lossyScale()}, walk, verticalSpeed_ * dt, grounded_);
        to = r.position;
        // Ends the rise at a ceiling, so the fall starts at once.
        if (r.hitCeiling) verticalSpeed_ = std::min(verticalSpeed_, 0.0f);
        grounded_ = r.grounded;
        if (grounded_) verticalSpeed_ = std::max(verticalSpeed_, 0.0f);
    }
    if (to != from) {
        if (body)
            body->movePosition(to);
        else
            transform().setPosition(to);
    }
    if (glm::length(walk) > 0) {
        const glm::quat facing = engine::Euler::toQuat({0, glm::degrees(std::atan2(dir.x, dir.z)), 0});
        if (body)
            body->moveRotation(facing);
        else
            transform().setRotation(facing);
    }
    placed_ = transform().position();
    const glm::vec3 velocity = dt > 0 ? (to - from) / dt : glm::vec3(0);
    if (body) body->setVelocity(velocity);
    // Taken from the resolved step, so pushing against a wall does not count as moving; height is
    // left out, so neither does a straight fall.
    const bool moving = glm::length(glm::vec3(velocity.x, 0, velocity.z)) > 0.1f;
    animate(moving, moving && glm::length(dir) >= kRunInput, false);
}

void UserControl::animate(bool moving, bool running, bool riding) {
    auto* animator = object().getComponent<engine::Animator>();
    if (!animator) return;
    const bool active = isActiveAndEnabled();
    const std::pair<const char*, bool> values[] = {
        {"Grounded", active && grounded_},
        {"Moving", active && moving},
        {"Running", active && running},
        {"Jumping", active && !grounded_ && verticalSpeed_ > 0},
        {"Falling", active && !grounded_ && verticalSpeed_ <= 0},
        {"Riding", riding},
    };
    for (const auto& [name, value] : values)
        if (animator->hasParameter(name)) animator->setBool(name, value);
}

// Clears the velocity because update no longer runs to replace it.
void UserControl::onDisable() {
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->setVelocity(glm::vec3(0));
    verticalSpeed_ = 0;
    // Off while carried by a vehicle or a horse (its child) is riding; off at a station is not.
    animate(false, false, object().parent() != nullptr);
}

}  // namespace packages
