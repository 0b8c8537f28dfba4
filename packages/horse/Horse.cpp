#include "packages/horse/Horse.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Euler.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/runtime/EngineConfig.h"
#include "packages/character/UserControl.h"
#include "packages/joystick/Joystick.h"

namespace packages {

namespace {
// Kept between the horse and a wall it walks into.
constexpr float kSkin = 0.05f;
// The ground probe starts this high above the hooves (inside the horse's own body, which a ray
// from within does not hit) and follows the ground this far down while the horse stands on it;
// ground further below makes it fall.
constexpr float kProbeHeight = 1.0f;
constexpr float kStepDown = 0.6f;
// How far down the probe looks at all: no ground within it and the horse holds its height.
constexpr float kProbeDepth = 100.0f;
// A ray cast onto a large box comes back a few hundredths off its face; changes of ground height
// smaller than this are taken for that and ignored, so that the horse does not jitter.
constexpr float kGroundTolerance = 0.05f;
// The rider is put down with the feet this far above the ground, so that the walking sweeps do
// not catch on the ground they stand on.
constexpr float kFootClearance = 0.1f;
// The rider gets down along a way this wide, swept this far above the spot: over a kerb, not over
// a fence's lowest rail.
constexpr float kDismountRadius = 0.3f;
constexpr float kDismountLift = 0.75f;

glm::quat headingQuat(float yaw) {
    return engine::Euler::toQuat({0, yaw, 0});
}
}  // namespace

void Horse::onEnable() {
    world().list(*this);
}

void Horse::onDisable() {
    world().unlist(*this);
}

Horse* Horse::carrying(const engine::World& world, const engine::SceneObject& rider) {
    Horse* found = nullptr;
    world.forEachListed<Horse>([&](Horse& h) {
        if (!found && h.mounted_ && h.rider.get() == &rider && !h.destroyQueued() &&
            !h.object().destroyQueued())
            found = &h;
    });
    return found;
}

void Horse::start() {
    std::uint32_t seed = 1;
    if (const auto* config = findService<engine::EngineConfig>()) seed = config->seed;
    // Each horse of a run wanders its own way, the same way for the same seed.
    rng_.seed(seed ^ static_cast<std::uint32_t>(std::hash<std::string>{}(object().name())));
    if (dismountButton && !mounted_) dismountButton->setActive(false);
}

float Horse::speedOf(Gait gait) const {
    switch (gait) {
        case Gait::Back:
            return -backSpeed;
        case Gait::Walk:
            return walkSpeed;
        case Gait::Trot:
            return trotSpeed;
        case Gait::Gallop:
            return gallopSpeed;
        case Gait::Stand:
            break;
    }
    return 0;
}

void Horse::ride(float dt, float& yaw, float& forward) {
    float h = 0;
    float v = 0;
    if (const auto* input = findService<engine::Input>()) {
        h = std::clamp(input->getAxis("Horizontal") + Joystick::axis(*input, "Move X"), -1.0f, 1.0f);
        v = std::clamp(input->getAxis("Vertical") + Joystick::axis(*input, "Move Y"), -1.0f, 1.0f);
    }
    // In the air the horse keeps the gait and heading it jumped with.
    if (!airborne_) gait_ = HorseGait::fromStick(v);
    if (!airborne_) yaw += h * turnSpeed * dt;
    forward = speedOf(gait_);
}

void Horse::update() {
    const float dt = world().time().deltaTime();
    if (dt <= 0) return;
    if (mounted_ && !rider) mounted_ = false;  // the rider is gone: nothing left to carry

    // Read anew each frame: a teleport of the horse (a script's place or turn, a fall caught)
    // holds, and ends a jump or a fall.
    glm::vec3 position = transform().position();
    if (placed_ && position != *placed_) {
        airborne_ = false;
        verticalSpeed_ = 0;
    }
    yaw_ = transform().eulerAngles().y;
    float forward = 0;
    grazing_ = false;
    if (mounted_) {
        ride(dt, yaw_, forward);
    } else {
        const HorseWander::Step s =
            wander_.step(dt, position, yaw_, paddock.get(), rng_, walkSpeed, turnSpeed);
        yaw_ += s.turn;
        forward = s.speed;
        grazing_ = s.grazing;
        gait_ = forward > 0 ? Gait::Walk : Gait::Stand;
    }
    yaw_ = engine::Euler::wrap360(yaw_);

    const glm::vec3 heading = headingQuat(yaw_) * glm::vec3(0, 0, 1);
    glm::vec3 delta = heading * forward * dt;
    // Without a rider the fence of the paddock holds: a step that would leave it is not taken.
    if (!mounted_ && paddock && paddock->contains(position) && !paddock->contains(position + delta)) {
        delta = glm::vec3(0);
        wander_.blocked();
    }
    const glm::vec3 wanted = position + delta;
    position = moveFlat(position, delta);
    if (!mounted_ && glm::distance(position, wanted) > 1e-4f) wander_.blocked();
    speed_ = dt > 0 ? glm::length(position - transform().position()) / dt : 0;
    if (forward < 0) speed_ = -speed_;
    keepToGround(dt, position);

    if (auto* body = object().getComponent<engine::Rigidbody>()) {
        body->movePosition(position);
        body->moveRotation(headingQuat(yaw_));
    } else {
        transform().setPosition(position);
        transform().setRotation(headingQuat(yaw_));
    }
    placed_ = transform().position();
    if (mounted_) seatRider();
    animate();
}

glm::vec3 Horse::moveFlat(glm::vec3 from, glm::vec3 delta) {
    const float len = glm::length(delta);
    if (len <= 0) return from;
    // Solid colliders stop the horse, as they stop a walker.
    if (auto* physics = findService<engine::PhysicsSystem>()) {
        for (const engine::Collider* c : object().getComponents<engine::Collider>()) {
            if (c->isTrigger || !c->isActiveAndEnabled()) continue;
            if (const auto hit = physics->sweep(*c, delta))
                delta *= std::max(0.0f, hit->distance - kSkin) / len;
            break;
        }
    }
    return from + delta;
}

std::optional<float> Horse::groundBelow(glm::vec3 position) const {
    const auto* physics = findService<engine::PhysicsSystem>();
    if (!physics) return std::nullopt;
    const auto hit = physics->raycast(position + glm::vec3(0, kProbeHeight, 0), {0, -1, 0},
                                      kProbeHeight + kProbeDepth, groundMask, false);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

void Horse::keepToGround(float dt, glm::vec3& position) {
    const std::optional<float> ground = groundBelow(position);
    if (airborne_) {
        verticalSpeed_ -= gravity * dt;
        position.y += verticalSpeed_ * dt;
        // No ground at all below: it comes down where it took off rather than into the void.
        const float floor = ground ? *ground : takeoffHeight_;
        if (verticalSpeed_ <= 0 && position.y <= floor) {
            position.y = floor;
            airborne_ = false;
            verticalSpeed_ = 0;
        }
        return;
    }
    if (!ground) return;
    if (std::abs(*ground - position.y) < kGroundTolerance) return;
    if (*ground >= position.y - kStepDown) {
        position.y = *ground;  // up a step or down a slope
    } else {
        airborne_ = true;  // over an edge: it falls
        verticalSpeed_ = 0;
        takeoffHeight_ = position.y;
    }
}

void Horse::Jump() {
    if (!mounted_ || airborne_) return;
    airborne_ = true;
    verticalSpeed_ = jumpSpeed;
    takeoffHeight_ = transform().position().y;
}

std::vector<engine::Collider*> Horse::riderColliders() const {
    std::vector<engine::Collider*> out;
    if (!rider) return out;
    for (engine::Collider* c : rider->getComponents<engine::Collider>()) {
        if (!c->isTrigger) out.push_back(c);
    }
    return out;
}

void Horse::Mount() {
    if (mounted_ || !rider || !isActiveAndEnabled()) return;
    for (Horse* other : world().findAll<Horse>()) {
        if (other->ridden() && other->rider == rider) return;  // already on another horse
    }
    mounted_ = true;
    if (auto* walking = rider->getComponent<UserControl>()) walking->setEnabled(false);
    // Seated, the rider's body is part of the horse: it neither blocks the horse's own moves nor
    // stands in the horse's trigger any longer. Its "Target" child goes on colliding as before.
    for (engine::Collider* c : riderColliders()) c->setEnabled(false);
    seatRider();
    if (dismountButton) dismountButton->setActive(true);
}

void Horse::seatRider() {
    const glm::vec3 at = transform().transformPoint(seat);
    if (auto* body = rider->getComponent<engine::Rigidbody>()) {
        body->movePosition(at);
        body->moveRotation(headingQuat(yaw_));
    } else {
        rider->transform().setPosition(at);
        rider->transform().setRotation(headingQuat(yaw_));
    }
}

std::optional<glm::vec3> Horse::freeSpotBeside() const {
    auto* physics = findService<engine::PhysicsSystem>();
    const std::vector<engine::Collider*> colliders = riderColliders();
    const glm::vec3 centre = transform().position();
    const glm::quat turn = headingQuat(yaw_);
    // The horse's own body is not in the rider's way down.
    std::vector<engine::BodyId> own;
    if (const auto* body = object().getComponent<engine::Rigidbody>()) own.push_back(body->physicsId());
    // Left side first (the side a rider gets off), then right, behind, in front.
    const glm::vec3 sides[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const glm::vec3& side : sides) {
        glm::vec3 spot = centre + turn * side * dismountDistance;
        spot.y = groundBelow(spot).value_or(centre.y) + kFootClearance;
        bool free = true;
        if (physics) {
            for (const engine::Collider* c : colliders) {
                engine::Pose pose;
                pose.position = spot;
                pose.rotation = turn;
                pose.scale = rider->transform().lossyScale();
                if (!physics->physicsWorld()
                         .overlap(c->physicsShape(), pose, engine::kAllLayers, false)
                         .empty())
                    free = false;
            }
            // A spot beyond a fence the horse stands at is not where its rider gets down.
            const glm::vec3 lift(0, kDismountLift, 0);
            glm::vec3 from = centre;
            from.y = spot.y;
            if (free &&
                physics->sphereSweep(from + lift, spot + lift, kDismountRadius, {engine::kAllLayers}, own))
                free = false;
        }
        if (free) return spot;
    }
    return std::nullopt;
}

void Horse::Dismount() {
    if (!mounted_ || !rider) return;
    // Hemmed in on every side, the rider stays up rather than being put inside a wall.
    const std::optional<glm::vec3> spot = freeSpotBeside();
    if (!spot) return;
    mounted_ = false;
    airborne_ = false;
    verticalSpeed_ = 0;
    gait_ = Gait::Stand;
    speed_ = 0;
    rider->transform().setPosition(*spot);
    rider->transform().setRotation(headingQuat(yaw_));
    for (engine::Collider* c : riderColliders()) c->setEnabled(true);
    if (auto* walking = rider->getComponent<UserControl>()) walking->setEnabled(true);
    if (dismountButton) dismountButton->setActive(false);
    animate();
}

void Horse::animate() {
    auto* anim = object().getComponent<engine::Animator>();
    if (!anim) return;
    auto set = [anim](const char* name, bool value) {
        if (anim->hasParameter(name)) anim->setBool(name, value);
    };
    set("Walk", gait_ == Gait::Walk || gait_ == Gait::Back);
    set("Trot", gait_ == Gait::Trot);
    set("Gallop", gait_ == Gait::Gallop);
    set("Graze", grazing_);
    set("Jump", airborne_);
}

}  // namespace packages
