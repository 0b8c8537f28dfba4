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
#include "engine/render/Camera.h"
#include "packages/joystick/Joystick.h"

namespace packages {

namespace {
// Kept between the character and a wall it walks into.
constexpr float kSkin = 0.05f;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0);
}
}  // namespace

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
    }
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    if (engine::Camera* cam = viewCamera()) {
        forward = flat(cam->transform().forward());
        right = flat(cam->transform().right());
    }
    glm::vec3 dir = forward * v + right * h;
    if (glm::length(dir) > 1) dir = glm::normalize(dir);
    glm::vec3 delta = dir * walkSpeed * dt;

    if (glm::length(delta) > 0) {
        // Solid colliders stop the character: it walks up to the wall and no further.
        auto* physics = findService<engine::PhysicsSystem>();
        for (const engine::Collider* c : object().getComponents<engine::Collider>()) {
            if (c->isTrigger || !physics) continue;
            if (const auto hit = physics->sweep(*c, delta)) {
                const float len = glm::length(delta);
                delta *= std::max(0.0f, hit->distance - kSkin) / len;
            }
            break;
        }
        transform().setPosition(transform().position() + delta);
        const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
        transform().setRotation(engine::Euler::toQuat({0, yaw, 0}));
    }
    if (body) body->setVelocity(dt > 0 ? delta / dt : glm::vec3(0));
}

void UserControl::onDisable() {
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->setVelocity(glm::vec3(0));
}

}  // namespace packages
