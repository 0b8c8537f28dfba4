#include "engine/physics/PhysicsStep.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>

#include "engine/physics/BulletShapes.h"

namespace engine {

using bullet::toBt;

const std::vector<TriggerEvent>& PhysicsStep::run(float dt) {
    const uint64_t step = s_.stepCount + 1;
    moveBodies(dt);
    updateBounds(step);
    s_.broadphase.calculateOverlappingPairs(&s_.dispatcher);
    keepRestingTreeBalanced();

    // Only pairs with a side that moved or changed can change; the rest keep their state and
    // are settled by the tracker without any narrow phase.
    s_.tracker.beginStep();
    btBroadphasePairArray& pairs = s_.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (s_.colliders[indexOf(pair.m_pProxy0)].changedStep == step ||
            s_.colliders[indexOf(pair.m_pProxy1)].changedStep == step)
            judge(pair);
    }
    s_.tracker.finishStep([&](uint32_t index) { return s_.colliders[index].changedStep == step; });

    for (uint32_t index : s_.dirty) {
        ColliderSlot& c = s_.colliders[index];
        c.displacement.setZero();
        c.sweptMin = c.aabbMin;
        c.sweptMax = c.aabbMax;
    }
    s_.dirty.clear();
    s_.stepCount = step;
    return s_.tracker.events();
}

bool PhysicsStep::motionFits(const BodySlot& b, const glm::vec3& d) const {
    if (!bullet::withinLimit(b.pose.position + d)) return false;
    for (uint32_t index : b.colliders) {
        const ColliderSlot& c = s_.colliders[index];
        if (!bullet::withinLimit(toBt(d) + c.aabbMin) || !bullet::withinLimit(toBt(d) + c.aabbMax))
            return false;
    }
    return true;
}

void PhysicsStep::moveBodies(float dt) {
    held_.clear();
    s_.bodies.forEachLive([&](uint32_t index, BodySlot& b) {
        if (b.target) {
            makeMove(b);
            return;
        }
        if (b.desc.kinematic || b.desc.velocity == glm::vec3(0.f)) return;
        const glm::vec3 d = b.desc.velocity * dt;
        if (!motionFits(b, d)) {
            held_.push_back(s_.bodies.handleOf(index));
            return;
        }
        b.pose.position += d;
        for (uint32_t ci : b.colliders) {
            ColliderSlot& c = s_.colliders[ci];
            c.start = c.object->getWorldTransform();
            c.pose.position += d;
            c.displacement = toBt(d);
            c.object->getWorldTransform().setOrigin(c.start.getOrigin() + c.displacement);
            s_.markChanged(ci);
        }
    });
}

void PhysicsStep::makeMove(BodySlot& b) {
    // moveTo checked that the colliders fit at the end.
    const Pose to = *b.target;
    b.target.reset();
    b.pose = to;
    for (uint32_t ci : b.colliders) {
        ColliderSlot& c = s_.colliders[ci];
        c.start = c.object->getWorldTransform();
        c.pose = ridingPose(c, to);
        c.object->setWorldTransform(bullet::shapeTransform(c.desc.shape, c.pose));
        c.displacement = c.object->getWorldTransform().getOrigin() - c.start.getOrigin();
        // A turn on the spot has nothing to sweep: its bounds are set at once.
        if (!c.moved()) s_.place(c);
        s_.markChanged(ci);
    }
}

void PhysicsStep::keepRestingTreeBalanced() {
    // Bounds that have not moved for two steps sit in the broad phase's second tree; colliders
    // added in bulk (a scene load) arrive there one by one, which leaves it poorly balanced.
    btDbvt& resting = s_.broadphase.m_sets[1];
    if (resting.m_leaves >= 64 && resting.m_leaves > restingLeavesAtRebuild_ + restingLeavesAtRebuild_ / 4) {
        resting.optimizeTopDown();
        restingLeavesAtRebuild_ = resting.m_leaves;
    }
    restingLeavesAtRebuild_ = std::min(restingLeavesAtRebuild_, resting.m_leaves);
}

void PhysicsStep::updateBounds(uint64_t step) {
    // Bounds swept over the last step's motion are tightened again once the collider rests.
    for (uint32_t index : sweptBounds_) {
        if (!s_.colliders.live(index)) continue;
        ColliderSlot& c = s_.colliders[index];
        if (c.inWorld && c.changedStep != step)
            s_.broadphase.setAabb(c.object->getBroadphaseHandle(), c.aabbMin, c.aabbMax, &s_.dispatcher);
    }
    sweptBounds_.clear();
    // A moving collider's broad-phase bounds cover its whole motion, so the pair cache holds
    // every trigger it may pass through.
    for (uint32_t index : s_.dirty) {
        if (!s_.colliders.live(index)) continue;
        ColliderSlot& c = s_.colliders[index];
        if (!c.moved()) continue;
        // A move may also turn the shape, so the bounds are taken anew where it ends.
        c.sweptMin = c.aabbMin;
        c.sweptMax = c.aabbMax;
        c.shape->getAabb(c.object->getWorldTransform(), c.aabbMin, c.aabbMax);
        c.sweptMin.setMin(c.aabbMin);
        c.sweptMax.setMax(c.aabbMax);
        if (!c.inWorld) continue;
        s_.broadphase.setAabb(c.object->getBroadphaseHandle(), c.sweptMin, c.sweptMax, &s_.dispatcher);
        sweptBounds_.push_back(index);
    }
}

void PhysicsStep::judge(const btBroadphasePair& pair) {
    const uint32_t ia = indexOf(pair.m_pProxy0), ib = indexOf(pair.m_pProxy1);
    const ColliderSlot& a = s_.colliders[ia];
    const ColliderSlot& b = s_.colliders[ib];

    const bool overlapping =
        boxesOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax) &&
        bullet::overlapping(*a.shape, a.object->getWorldTransform(), *b.shape, b.object->getWorldTransform());
    bool touched = false;
    if (!overlapping && (a.moved() || b.moved()) && !s_.tracker.overlapping(ia, ib) &&
        boxesOverlap(a.sweptMin, a.sweptMax, b.sweptMin, b.sweptMax))
        touched = touchedOnTheWay(a, b);

    // A pair found apart needs no word to the tracker: an overlap it still holds for the pair
    // ends in finishStep, since a side changed.
    if (!overlapping && !touched) return;
    const bool aIsTrigger = a.desc.isTrigger && (!b.desc.isTrigger || ia < ib);
    const TriggerTracker::Side sa{s_.colliders.handleOf(ia), a.desc.user};
    const TriggerTracker::Side sb{s_.colliders.handleOf(ib), b.desc.user};
    if (aIsTrigger)
        s_.tracker.observe(sa, sb, overlapping, touched);
    else
        s_.tracker.observe(sb, sa, overlapping, touched);
}

bool PhysicsStep::touchedOnTheWay(const ColliderSlot& a, const ColliderSlot& b) {
    const btTransform& aEnd = a.object->getWorldTransform();
    const btTransform& bEnd = b.object->getWorldTransform();
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(a.shape.get(), b.shape.get(), &simplex);
    btConvexCast::CastResult result;
    return cast.calcTimeOfImpact(a.moved() ? a.start : aEnd, aEnd, b.moved() ? b.start : bEnd, bEnd, result);
}

}  // namespace engine
