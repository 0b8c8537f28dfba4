#include "packages/traffic/ChaseCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Euler.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ShapeRenderer.h"
#include "packages/traffic/VehicleBoarding.h"

namespace packages {

namespace {

// The framing's rule: an arm of a fixed part plus the vehicle's length (a 4-unit car 6.5 behind its
// middle), looking down at the vehicle's top (taken as at least a seated driver's head) a few
// degrees, so that the view runs over it along the road, and further ahead the longer the arm.
constexpr float kArmBase = 2.5f;
constexpr float kLowestTop = 1.5f;
constexpr float kLookDown = 5.0f;  // degrees
// A car's bounds, for a vehicle without solid colliders.
constexpr float kCarLength = 4.0f;
constexpr float kCarTop = 1.5f;

float yawOf(glm::vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// The turn from `from` to `to`, the short way round, in (-180, 180].
float turnBetween(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

glm::vec3 backOf(float yaw) {
    const float r = glm::radians(yaw);
    return {-std::sin(r), 0, -std::cos(r)};
}

// Grows the bounds by a box of half size `half` about `center` in the frame of `t`, seen in the
// frame of `base`.
void addBox(const engine::Transform& t, glm::vec3 center, glm::vec3 half, const engine::Transform& base,
            glm::vec3& lo, glm::vec3& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const glm::vec3 p =
            base.inverseTransformDirection(t.transformPoint(center + sign * half) - base.position());
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

glm::vec3 halfSizeOf(const engine::ColliderShape& s) {
    if (s.kind == engine::ColliderShape::Kind::Box) return s.size * 0.5f;
    glm::vec3 half(s.radius);
    if (s.kind == engine::ColliderShape::Kind::Capsule)
        half[s.direction] = std::max(s.radius, s.height * 0.5f);
    return half;
}

// The bounds of the solid colliders (the vehicle's body), and the highest point of what is drawn
// (a ship's funnel stands above its hull's collider).
struct Extent {
    glm::vec3 lo{std::numeric_limits<float>::infinity()};
    glm::vec3 hi{-std::numeric_limits<float>::infinity()};
    float drawnTop = -std::numeric_limits<float>::infinity();
};

void gather(const engine::SceneObject& o, const engine::Transform& base, Extent& e) {
    for (const engine::Collider* c : o.getComponents<engine::Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        const engine::ColliderShape s = c->physicsShape();
        addBox(c->transform(), s.center, halfSizeOf(s), base, e.lo, e.hi);
    }
    for (const engine::ShapeRenderer* r : o.getComponents<engine::ShapeRenderer>()) {
        if (!r->enabled()) continue;
        glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        addBox(r->transform(), r->center, r->size * 0.5f, base, lo, hi);
        e.drawnTop = std::max(e.drawnTop, hi.y);
    }
    for (const engine::Transform* child : o.transform().children()) {
        if (child->object().activeInHierarchy()) gather(child->object(), base, e);
    }
}

}  // namespace

void ChaseCamera::reflect(engine::TypeBuilder<ChaseCamera>& b) {
    b.field("driver", &ChaseCamera::driver)
        .field("sweepMask", &ChaseCamera::sweepMask)
        .field("sweepRadius", &ChaseCamera::sweepRadius)
        .field("turnTime", &ChaseCamera::turnTime);
}

ChaseCamera::Framing ChaseCamera::framingFor(float length, float top) {
    const float seen = std::max(top, kLowestTop);
    Framing f;
    f.behind = kArmBase + length;
    f.above = seen + f.behind * std::tan(glm::radians(kLookDown));
    f.look = seen;
    return f;
}

ChaseCamera::Framing ChaseCamera::framingOf(const engine::SceneObject& vehicle) {
    Extent e;
    gather(vehicle, vehicle.transform(), e);
    if (!(e.lo.z <= e.hi.z)) return framingFor(kCarLength, std::max(kCarTop, e.drawnTop));
    Framing f = framingFor(e.hi.z - e.lo.z, std::max(e.hi.y, e.drawnTop));
    f.middle = (e.lo.z + e.hi.z) / 2;
    return f;
}

engine::SceneObject* ChaseCamera::driven() const {
    if (!driver) return nullptr;
    const auto* boarding = driver->getComponent<VehicleBoarding>();
    return boarding && boarding->sit ? boarding->vehicle() : nullptr;
}

void ChaseCamera::takeOver(engine::SceneObject& vehicle) {
    framed_ = &vehicle;
    framing_ = framingOf(vehicle);
    sweep_.reset();
    // The swing starts from where the camera is: no cut when the player gets in.
    const engine::Transform& v = vehicle.transform();
    const glm::vec3 offset = transform().position() - v.position();
    const float flat = glm::length(glm::vec2(offset.x, offset.z));
    yaw_ = flat > 1e-3f ? yawOf(-glm::vec3(offset.x, 0, offset.z)) : yawOf(v.forward());
    behind_ = flat;
    above_ = offset.y;
}

void ChaseCamera::lateUpdate() {
    engine::SceneObject* vehicle = driven();
    if (!vehicle) {
        framed_.reset();
        return;
    }
    if (framed_.get() != vehicle) takeOver(*vehicle);

    const float dt = world().time().deltaTime();
    const float k = dt > 0 && turnTime > 0 ? 1 - std::exp(-dt / turnTime) : (dt > 0 ? 1.0f : 0.0f);
    const engine::Transform& v = vehicle->transform();
    yaw_ += turnBetween(yaw_, yawOf(v.forward())) * k;
    behind_ += (framing_.behind - behind_) * k;
    above_ += (framing_.above - above_) * k;

    // The middle of the vehicle along its heading, at its base; the heading alone turns the view
    // (a bike's lean or a boat's roll does not tilt it).
    const glm::vec3 base = v.position() + v.forward() * framing_.middle;
    const glm::vec3 pivot = base + glm::vec3(0, framing_.look, 0);
    const glm::vec3 wanted = base + glm::vec3(0, above_, 0) + backOf(yaw_) * behind_;

    glm::vec3 at = wanted;
    if (const auto* physics = findService<engine::PhysicsSystem>()) {
        std::array<engine::BodyId, 2> ignore{};
        if (const auto* body = vehicle->getComponent<engine::Rigidbody>()) ignore[0] = body->physicsId();
        if (const auto* body = driver->getComponent<engine::Rigidbody>()) ignore[1] = body->physicsId();
        at = sweep_.place(*physics, pivot, wanted, sweepRadius, sweepMask, ignore, dt);
    }
    const glm::vec3 look = pivot - wanted;
    const float flat = glm::length(glm::vec2(look.x, look.z));
    transform().setPosition(at);
    transform().setRotation(engine::Euler::toQuat({glm::degrees(std::atan2(-look.y, flat)), yawOf(look), 0}));
}

}  // namespace packages
