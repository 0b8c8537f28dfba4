/*
 * Runs ray, sweep and overlap queries against the Bullet world held in s_. The single-hit queries
 * pass Bullet a filter that rejects colliders by layer, trigger flag or body and keeps only the
 * closest hit. Bullet reports that hit as a fraction of the path, so it is scaled back to a
 * distance, and the hit object's pool index is turned into a ColliderId. Overlap instead gathers
 * candidates from the broad phase and tests each one exactly. The filters borrow the collider pool
 * by reference and live for one query.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, const ColliderPool& pool, uint32_t mask,
              bool triggers)
        : ClosestRayResultCallback(from, to), colliders(pool), layerMask(mask), hitTriggers(triggers) {}
    // This override replaces Bullet's own group and mask test, so the layer mask and the trigger
    // flag alone decide here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderDesc& d = colliders[indexOf(proxy)].desc;
        return layerIn(d.layer, layerMask) && (hitTriggers || !d.isTrigger);
    }
    const ColliderPool& colliders;
    uint32_t layerMask;
    bool hitTriggers;
};

// For sweeping a collider that is itself in the world: without the exclusions it would meet its
// own shape, or others on its body, at the very start.
struct SweepFilter final : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, const ColliderPool& pool, uint32_t self,
                uint32_t mask)
        : ClosestConvexResultCallback(from, to), colliders(pool), selfIndex(self), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const uint32_t i = indexOf(proxy);
        const ColliderDesc& d = colliders[i].desc;
        // The valid() test matters for a collider without a body: it has no siblings, and
        // comparing two unset bodies could make it pass through every other bodyless collider.
        const BodyId own = colliders[selfIndex].desc.body;
        return i != selfIndex && !d.isTrigger && layerIn(d.layer, layerMask) &&
               !(own.valid() && d.body == own);
    }
    const ColliderPool& colliders;
    uint32_t selfIndex;
    uint32_t layerMask;
};

// A free sphere's sweep: solid colliders on the mask's layers, less those riding on ignored bodies.
struct SphereSweepFilter final : btCollisionWorld::ClosestConvexResultCallback {
    SphereSweepFilter(const btVector3& from, const btVector3& to, const ColliderPool& pool, uint32_t mask,
                      std::span<const BodyId> ignored)
        : ClosestConvexResultCallback(from, to), colliders(pool), layerMask(mask), ignore(ignored) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderDesc& d = colliders[indexOf(proxy)].desc;
        if (d.isTrigger || !layerIn(d.layer, layerMask)) return false;
        // A collider on no body always blocks the sphere, whatever the ignore list holds.
        return !d.body.valid() || std::find(ignore.begin(), ignore.end(), d.body) == ignore.end();
    }
    const ColliderPool& colliders;
    uint32_t layerMask;
    // Borrowed from the caller, whose list must outlive the sweep.
    std::span<const BodyId> ignore;
};

struct AabbCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(indexOf(proxy));
        return true;
    }
    std::vector<uint32_t> found;
};

}  // namespace

std::optional<RayHit> PhysicsQueries::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                              uint32_t layerMask, bool hitTriggers) const {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN distance is refused too; a zero direction could not be
    // normalised below.
    if (!(maxDistance > 0) || length == 0) return std::nullopt;
    const float reach = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
    // The direction's length does not affect the reach: with direction (0, -2, 0) and a reach of
    // 10 the ray ends 10 below the origin, and a hit at fraction 0.25 is reported at 2.5.
    const btVector3 from = toBt(origin), to = toBt(origin + direction / length * reach);

    RayFilter filter(from, to, s_.colliders, layerMask, hitTriggers);
    s_.world.rayTest(from, to, filter);
    if (!filter.hasHit()) return std::nullopt;
    const uint32_t index = indexOf(filter.m_collisionObject);
    return RayHit{filter.m_closestHitFraction * reach, toGlm(filter.m_hitPointWorld),
                  toGlm(filter.m_hitNormalWorld.normalized()), s_.colliders.handleOf(index)};
}

// Starts from where the collider's Bullet object is now; only id.index is used, so the id must
// name a live collider.
std::optional<SweepHit> PhysicsQueries::sweep(ColliderId id, glm::vec3 delta, uint32_t layerMask) const {
    return sweepShape(id, s_.colliders[id.index].object->getWorldTransform(), delta, layerMask);
}

std::optional<SweepHit> PhysicsQueries::sweepFrom(ColliderId id, const Pose& from, glm::vec3 delta,
                                                  uint32_t layerMask) const {
    const ColliderSlot& c = s_.colliders[id.index];
    // The scale comes from the collider, not from the given pose, because its Bullet shape already
    // has that scale baked in; the scale in `from` is ignored.
    const Pose p = bullet::normalised({from.position, from.rotation, c.pose.scale});
    return sweepShape(id, bullet::shapeTransform(c.desc.shape, p), delta, layerMask);
}

std::optional<SweepHit> PhysicsQueries::sweepShape(ColliderId id, const btTransform& from, glm::vec3 delta,
                                                   uint32_t layerMask) const {
    const ColliderSlot& c = s_.colliders[id.index];
    const float length = glm::length(delta);
    // Without motion there is no path to scale a fraction by, so a collider already touching
    // something reports nothing here.
    if (length == 0) return std::nullopt;
    btTransform to = from;
    // Only the origin moves, so the shape keeps its rotation throughout the sweep.
    to.setOrigin(from.getOrigin() + toBt(delta));

    SweepFilter filter(from.getOrigin(), to.getOrigin(), s_.colliders, id.index, layerMask);
    s_.world.convexSweepTest(c.shape.get(), from, to, filter, 0.f);
    if (!filter.hasHit()) return std::nullopt;
    const uint32_t index = indexOf(filter.m_hitCollisionObject);
    // The distance is how far the shape travels before contact, not how far away the contact point
    // lies: a delta of (0, -0.8, 0) hit at fraction 0.5 gives 0.4.
    return SweepHit{filter.m_closestHitFraction * length, toGlm(filter.m_hitPointWorld),
                    toGlm(filter.m_hitNormalWorld.normalized()), s_.colliders.handleOf(index)};
}

std::optional<SweepHit> PhysicsQueries::sweepSphere(glm::vec3 from, glm::vec3 delta, float radius,
                                                    uint32_t layerMask,
                                                    std::span<const BodyId> ignore) const {
    const float length = glm::length(delta);
    if (length == 0) return std::nullopt;
    // A temporary shape that is never added to the world, so there is no collider of its own to
    // exclude.
    btSphereShape sphere(radius);
    btTransform start = btTransform::getIdentity();
    start.setOrigin(toBt(from));
    btTransform end = start;
    end.setOrigin(toBt(from + delta));

    SphereSweepFilter filter(start.getOrigin(), end.getOrigin(), s_.colliders, layerMask, ignore);
    s_.world.convexSweepTest(&sphere, start, end, filter, 0.f);
    if (!filter.hasHit()) return std::nullopt;
    const uint32_t index = indexOf(filter.m_hitCollisionObject);
    return SweepHit{filter.m_closestHitFraction * length, toGlm(filter.m_hitPointWorld),
                    toGlm(filter.m_hitNormalWorld.normalized()), s_.colliders.handleOf(index)};
}

std::vector<ColliderId> PhysicsQueries::overlap(const ColliderShape& shape, const Pose& pose,
                                                uint32_t layerMask, bool hitTriggers) const {
    const Pose p = bullet::normalised(pose);
    // The probe exists only for this call, with the pose's scale baked in; its transform then
    // carries just place and rotation.
    std::unique_ptr<btConvexShape> probeShape = bullet::makeShape(shape, p.scale);
    const btTransform where = bullet::shapeTransform(shape, p);
    btVector3 min, max;
    probeShape->getAabb(where, min, max);

    AabbCollector candidates;
    s_.broadphase.aabbTest(min, max, candidates);
    std::vector<ColliderId> found;
    for (uint32_t index : candidates.found) {
        const ColliderSlot& c = s_.colliders[index];
        if (!layerIn(c.desc.layer, layerMask) || (c.desc.isTrigger && !hitTriggers)) continue;
        // The stored box is compared first because it is cheap and the broad phase's boxes can be
        // looser; only pairs that pass it reach the exact convex test.
        if (!boxesOverlap(min, max, c.aabbMin, c.aabbMax) ||
            !bullet::overlapping(*probeShape, where, *c.shape, c.object->getWorldTransform()))
            continue;
        found.push_back(s_.colliders.handleOf(index));
    }
    // Sorted so that the result does not depend on the order in which the broad phase visits its
    // proxies.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace engine
