#include "engine/physics/PhysicsStep.h"

#include <algorithm>
#include <cstdint>

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>

#include "engine/physics/BulletShapes.h"

namespace engine {

using bullet::toBt;

const std::vector<TriggerEvent>& PhysicsStep::run(float dt) {
    const uint64_t step = s_.stepCount + 1;
    moveBodies(dt);
    updateBounds(step);
    keepTreesBalanced();

    // Only pairs with a side that moved or changed can change; the rest keep their state and
    // are settled by the tracker without any narrow phase.
    s_.tracker.beginStep();
    findPairs();
    for (const auto& [a, b] : pairs_) judge(a, b);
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

void PhysicsStep::keepTreesBalanced() {
    // Colliders added in bulk (a scene load) arrive in the broad phase's trees one by one, which
    // leaves them poorly balanced for the queries: a tree is built anew once it has grown by a
    // quarter. (As the broad phase never looks for pairs, its bounds all stay in its first tree.)
    for (int set = 0; set < 3; ++set) {
        btDbvt& tree = set < 2 ? s_.broadphase.m_sets[set] : s_.triggers;
        int& atRebuild = leavesAtRebuild_[set];
        if (tree.m_leaves >= 16 && tree.m_leaves > atRebuild + atRebuild / 4) {
            tree.optimizeTopDown();
            atRebuild = tree.m_leaves;
        }
        atRebuild = std::min(atRebuild, tree.m_leaves);
    }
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

namespace {

// Gathers the colliders whose leaves a box meets, in a tree of the broad phase's proxies or in the
// tree of triggers.
struct LeafCollector final : btDbvt::ICollide {
    explicit LeafCollector(bool proxies, std::vector<uint32_t>& found) : proxies_(proxies), found_(found) {}
    void Process(const btDbvtNode* leaf) override {
        found_.push_back(proxies_ ? indexOf(static_cast<const btBroadphaseProxy*>(leaf->data))
                                  : static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(leaf->data)));
    }
    bool proxies_;
    std::vector<uint32_t>& found_;
};

}  // namespace

void PhysicsStep::findPairs() {
    pairs_.clear();
    for (uint32_t index : s_.dirty) {
        if (s_.colliders.live(index)) s_.placeTrigger(s_.colliders[index], index);
    }
    std::vector<uint32_t> found;
    for (uint32_t index : s_.dirty) {
        if (!s_.colliders.live(index)) continue;
        const ColliderSlot& c = s_.colliders[index];
        if (!c.inWorld) continue;
        // Bounds over the step's motion: what the collider passed on the way counts.
        const btDbvtVolume bounds = btDbvtVolume::FromMM(c.sweptMin, c.sweptMax);
        found.clear();
        if (c.desc.isTrigger) {
            LeafCollector collect(true, found);
            for (const btDbvt& tree : s_.broadphase.m_sets) tree.collideTV(tree.m_root, bounds, collect);
        } else {
            LeafCollector collect(false, found);
            s_.triggers.collideTV(s_.triggers.m_root, bounds, collect);
        }
        const int own = c.object->getBroadphaseHandle()->m_uniqueId;
        for (uint32_t other : found) {
            if (other == index) continue;
            const ColliderSlot& o = s_.colliders[other];
            if (!PhysicsState::mayPair(c, o)) continue;
            // In the order of their proxies' making, as Bullet's pairs have them.
            if (own < o.object->getBroadphaseHandle()->m_uniqueId)
                pairs_.emplace_back(index, other);
            else
                pairs_.emplace_back(other, index);
        }
    }
    // A pair whose sides both changed is found from each.
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void PhysicsStep::judge(uint32_t ia, uint32_t ib) {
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
