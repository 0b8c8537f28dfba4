#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <btBulletCollisionCommon.h>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/physics/BulletShapes.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

struct ColliderSlot {
    uint32_t generation = 1;
    bool live = false;
    ColliderDesc desc;
    Pose pose;
    // Offset from the body, kept while the collider rides on one.
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;  // enabled, so known to Bullet
    // The step (counted from 1) that is to judge this collider's pairs again; 0 = none yet.
    uint64_t changedStep = 0;
    // How far its body carried it in the current step, and from where (for the sweep).
    btVector3 displacement{0, 0, 0};
    btTransform start = btTransform::getIdentity();
    // Bounds at the current pose, and of the current step's motion (equal when it did not move).
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    btVector3 sweptMin{0, 0, 0}, sweptMax{0, 0, 0};

    bool moved() const { return !displacement.isZero(); }
};

struct BodySlot {
    uint32_t generation = 1;
    bool live = false;
    BodyDesc desc;
    Pose pose;
    std::vector<uint32_t> colliders;
};

uint32_t indexOf(const btBroadphaseProxy* proxy) {
    return static_cast<uint32_t>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
}

uint32_t indexOf(const btCollisionObject* object) {
    return static_cast<uint32_t>(object->getUserIndex());
}

bool layerIn(int layer, uint32_t mask) {
    return (mask >> layer) & 1u;
}

bool boxesOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

// The broad phase's filter group and mask of a proxy carry what the pair filter needs, so it
// reads nothing beyond the two proxies: the group holds the trigger and body flags, the mask the
// body's index + 1 (0 for none). Queries filter through their own callbacks, not these.
constexpr int kTriggerFlag = 1, kBodyFlag = 2;
int proxyGroup(const ColliderDesc& d) {
    return (d.isTrigger ? kTriggerFlag : 0) | (d.body.valid() ? kBodyFlag : 0);
}
int proxyMask(const ColliderDesc& d) {
    return d.body.valid() ? static_cast<int>(d.body.index) + 1 : 0;
}

// Keeps in the pair cache only pairs that can raise trigger events: at least one trigger, at least
// one collider on a body, and not both on the same body.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int either = a->m_collisionFilterGroup | b->m_collisionFilterGroup;
        if (!(either & kTriggerFlag) || !(either & kBodyFlag)) return false;
        return a->m_collisionFilterMask == 0 || a->m_collisionFilterMask != b->m_collisionFilterMask;
    }
};

struct RayFilter final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, const std::vector<ColliderSlot>& slots,
              uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), colliders(slots), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderDesc& d = colliders[indexOf(proxy)].desc;
        return layerIn(d.layer, layerMask) && (hitTriggers || !d.isTrigger);
    }
    const std::vector<ColliderSlot>& colliders;
    uint32_t layerMask;
    bool hitTriggers;
};

struct SweepFilter final : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, const std::vector<ColliderSlot>& slots,
                uint32_t self, uint32_t mask)
        : ClosestConvexResultCallback(from, to), colliders(slots), selfIndex(self), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const uint32_t i = indexOf(proxy);
        const ColliderDesc& d = colliders[i].desc;
        const BodyId own = colliders[selfIndex].desc.body;
        return i != selfIndex && !d.isTrigger && layerIn(d.layer, layerMask) &&
               !(own.valid() && d.body == own);
    }
    const std::vector<ColliderSlot>& colliders;
    uint32_t selfIndex;
    uint32_t layerMask;
};

struct AabbCollector final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(indexOf(proxy));
        return true;
    }
    std::vector<uint32_t> found;
};

void checkLayer(int layer, std::string_view what) {
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(fmt::format("{}: layer {} is not within 0 to 31", what, layer));
}

// The world asks Bullet for no contact manifolds (triggers come from the broad phase, walls from
// sweeps), so its default pools of 4096 manifolds and algorithms would only cost every engine's
// start some megabytes of memory written through; any asked for beyond these come from the heap.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Find the moved bounds' pairs in one tree-against-tree pass per step rather than one
        // pass per moved collider; with many moving bodies this is markedly cheaper.
        broadphase.m_deferedcollide = true;
        // Bullet refines its tree of resting bounds a little in each of the 100 steps after any
        // collider comes to rest there, 1% of the tree per step: with many static triggers and
        // bodies that stop and go, that costs more than everything else. The tree is rebuilt
        // whole instead when it has grown by a quarter (see keepRestingTreeBalanced).
        broadphase.m_fupdates = 0;
    }
    ~Impl() {
        // Bullet's world would touch the objects it still holds while it is torn down.
        for (ColliderSlot& c : colliders)
            if (c.inWorld) world.removeCollisionObject(c.object.get());
    }

    std::vector<ColliderSlot> colliders;
    std::vector<uint32_t> freeColliders;
    std::size_t liveColliders = 0;
    std::vector<BodySlot> bodies;
    std::vector<uint32_t> freeBodies;
    // Colliders whose pairs the next step judges, and those whose broad-phase bounds still
    // cover the previous step's motion.
    std::vector<uint32_t> dirty;
    std::vector<uint32_t> sweptBounds;
    uint64_t stepCount = 0;
    TriggerTracker tracker;
    int restingLeavesAtRebuild = 0;

    PairFilter filter;
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    ColliderSlot& collider(ColliderId id, std::string_view what) {
        if (id.index >= colliders.size() || !colliders[id.index].live ||
            colliders[id.index].generation != id.generation)
            throw std::invalid_argument(
                fmt::format("{}: no collider {}:{} in this world", what, id.index, id.generation));
        return colliders[id.index];
    }
    BodySlot& body(BodyId id, std::string_view what) {
        if (id.index >= bodies.size() || !bodies[id.index].live ||
            bodies[id.index].generation != id.generation)
            throw std::invalid_argument(
                fmt::format("{}: no body {}:{} in this world", what, id.index, id.generation));
        return bodies[id.index];
    }
    static ColliderId idOf(const ColliderSlot& c, uint32_t index) { return {index, c.generation}; }

    void markChanged(uint32_t index) {
        ColliderSlot& c = colliders[index];
        if (c.changedStep != stepCount + 1) {
            c.changedStep = stepCount + 1;
            dirty.push_back(index);
        }
    }

    void setFlags(ColliderSlot& c) {
        int flags = c.desc.body.valid() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
        if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
    }

    // Puts the collider's shape where its pose says and tells the broad phase at once, so that
    // queries between steps see it there.
    void place(ColliderSlot& c) {
        c.object->setWorldTransform(bullet::shapeTransform(c.desc.shape, c.pose));
        c.shape->getAabb(c.object->getWorldTransform(), c.aabbMin, c.aabbMax);
        c.sweptMin = c.aabbMin;
        c.sweptMax = c.aabbMax;
        if (c.inWorld) broadphase.setAabb(c.object->getBroadphaseHandle(), c.aabbMin, c.aabbMax, &dispatcher);
    }

    void enterWorld(ColliderSlot& c) {
        world.addCollisionObject(c.object.get(), proxyGroup(c.desc), proxyMask(c.desc));
        c.inWorld = true;
    }
    void leaveWorld(ColliderSlot& c, uint32_t index) {
        tracker.endOverlapsOf(index);
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
    // Which pairs a collider has in the broad phase depends on its trigger flag and body, so a
    // change of those builds its pairs anew; its overlaps are judged again at the next step.
    void refilter(ColliderSlot& c, uint32_t index) {
        if (c.inWorld) {
            world.removeCollisionObject(c.object.get());
            enterWorld(c);
        }
        markChanged(index);
    }

    void rebuildShape(ColliderSlot& c) {
        c.shape = bullet::makeShape(c.desc.shape, c.pose.scale);
        c.object->setCollisionShape(c.shape.get());
    }

    void attach(ColliderSlot& c, uint32_t index, BodyId id) {
        c.desc.body = id;
        if (!id.valid()) return;
        BodySlot& b = bodies[id.index];
        b.colliders.push_back(index);
        setOffset(c, b);
    }
    void detach(ColliderSlot& c, uint32_t index) {
        if (!c.desc.body.valid()) return;
        auto& list = bodies[c.desc.body.index].colliders;
        list.erase(std::find(list.begin(), list.end(), index));
        c.desc.body = {};
    }
    static void setOffset(ColliderSlot& c, const BodySlot& b) {
        const glm::quat inverse = glm::inverse(b.pose.rotation);
        c.localPosition = inverse * (c.pose.position - b.pose.position);
        c.localRotation = inverse * c.pose.rotation;
    }

    const std::vector<TriggerEvent>& step(float dt);
    void moveBodies(float dt);
    void keepRestingTreeBalanced();
    void updateBounds(uint64_t s);
    void judge(const btBroadphasePair& pair);
    static bool touchedOnTheWay(const ColliderSlot& a, const ColliderSlot& b);
};

// --- the step --------------------------------------------------------------------------------

const std::vector<TriggerEvent>& PhysicsWorld::Impl::step(float dt) {
    const uint64_t s = stepCount + 1;
    moveBodies(dt);
    updateBounds(s);
    broadphase.calculateOverlappingPairs(&dispatcher);
    keepRestingTreeBalanced();

    // Only pairs with a side that moved or changed can change; the rest keep their state and
    // are settled by the tracker without any narrow phase.
    tracker.beginStep();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (colliders[indexOf(pair.m_pProxy0)].changedStep == s ||
            colliders[indexOf(pair.m_pProxy1)].changedStep == s)
            judge(pair);
    }
    tracker.finishStep([&](uint32_t index) { return colliders[index].changedStep == s; });

    for (uint32_t index : dirty) {
        ColliderSlot& c = colliders[index];
        c.displacement.setZero();
        c.sweptMin = c.aabbMin;
        c.sweptMax = c.aabbMax;
    }
    dirty.clear();
    stepCount = s;
    return tracker.events();
}

void PhysicsWorld::Impl::moveBodies(float dt) {
    for (BodySlot& b : bodies) {
        if (!b.live || b.desc.kinematic || b.desc.velocity == glm::vec3(0.f)) continue;
        const glm::vec3 d = b.desc.velocity * dt;
        b.pose.position += d;
        for (uint32_t index : b.colliders) {
            ColliderSlot& c = colliders[index];
            c.start = c.object->getWorldTransform();
            c.pose.position += d;
            c.displacement = toBt(d);
            c.object->getWorldTransform().setOrigin(c.start.getOrigin() + c.displacement);
            markChanged(index);
        }
    }
}

void PhysicsWorld::Impl::keepRestingTreeBalanced() {
    // Bounds that have not moved for two steps sit in the broad phase's second tree; colliders
    // added in bulk (a scene load) arrive there one by one, which leaves it poorly balanced.
    btDbvt& resting = broadphase.m_sets[1];
    if (resting.m_leaves >= 64 && resting.m_leaves > restingLeavesAtRebuild + restingLeavesAtRebuild / 4) {
        resting.optimizeTopDown();
        restingLeavesAtRebuild = resting.m_leaves;
    }
    restingLeavesAtRebuild = std::min(restingLeavesAtRebuild, resting.m_leaves);
}

void PhysicsWorld::Impl::updateBounds(uint64_t s) {
    // Bounds swept over the last step's motion are tightened again once the collider rests.
    for (uint32_t index : sweptBounds) {
        ColliderSlot& c = colliders[index];
        if (c.live && c.inWorld && c.changedStep != s)
            broadphase.setAabb(c.object->getBroadphaseHandle(), c.aabbMin, c.aabbMax, &dispatcher);
    }
    sweptBounds.clear();
    // A moving collider's broad-phase bounds cover its whole motion, so the pair cache holds
    // every trigger it may pass through.
    for (uint32_t index : dirty) {
        ColliderSlot& c = colliders[index];
        if (!c.live || !c.moved()) continue;
        // Bodies only translate, so the bounds move with the shape.
        c.sweptMin = c.aabbMin;
        c.sweptMax = c.aabbMax;
        c.aabbMin += c.displacement;
        c.aabbMax += c.displacement;
        c.sweptMin.setMin(c.aabbMin);
        c.sweptMax.setMax(c.aabbMax);
        if (!c.inWorld) continue;
        broadphase.setAabb(c.object->getBroadphaseHandle(), c.sweptMin, c.sweptMax, &dispatcher);
        sweptBounds.push_back(index);
    }
}

void PhysicsWorld::Impl::judge(const btBroadphasePair& pair) {
    const uint32_t ia = indexOf(pair.m_pProxy0), ib = indexOf(pair.m_pProxy1);
    const ColliderSlot& a = colliders[ia];
    const ColliderSlot& b = colliders[ib];

    const bool overlapping =
        boxesOverlap(a.aabbMin, a.aabbMax, b.aabbMin, b.aabbMax) &&
        bullet::overlapping(*a.shape, a.object->getWorldTransform(), *b.shape, b.object->getWorldTransform());
    bool touched = false;
    if (!overlapping && (a.moved() || b.moved()) && !tracker.overlapping(ia, ib) &&
        boxesOverlap(a.sweptMin, a.sweptMax, b.sweptMin, b.sweptMax))
        touched = touchedOnTheWay(a, b);

    // A pair found apart needs no word to the tracker: an overlap it still holds for the pair
    // ends in finishStep, since a side changed.
    if (!overlapping && !touched) return;
    const bool aIsTrigger = a.desc.isTrigger && (!b.desc.isTrigger || ia < ib);
    const TriggerTracker::Side sa{idOf(a, ia), a.desc.user}, sb{idOf(b, ib), b.desc.user};
    if (aIsTrigger)
        tracker.observe(sa, sb, overlapping, touched);
    else
        tracker.observe(sb, sa, overlapping, touched);
}

bool PhysicsWorld::Impl::touchedOnTheWay(const ColliderSlot& a, const ColliderSlot& b) {
    const btTransform& aEnd = a.object->getWorldTransform();
    const btTransform& bEnd = b.object->getWorldTransform();
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(a.shape.get(), b.shape.get(), &simplex);
    btConvexCast::CastResult result;
    return cast.calcTimeOfImpact(a.moved() ? a.start : aEnd, aEnd, b.moved() ? b.start : bEnd, bEnd, result);
}

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

BodyId PhysicsWorld::addBody(const BodyDesc& desc, const Pose& pose) {
    bullet::checkPose(pose, "PhysicsWorld::addBody");
    bullet::checkVector(desc.velocity, "PhysicsWorld::addBody velocity");
    Impl& w = *impl_;
    uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodySlot& b = w.bodies[index];
    b.live = true;
    b.desc = desc;
    b.pose = bullet::normalised(pose);
    return {index, b.generation};
}

void PhysicsWorld::removeBody(BodyId id) {
    Impl& w = *impl_;
    BodySlot& b = w.body(id, "PhysicsWorld::removeBody");
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = w.colliders[index];
        c.desc.body = {};
        w.setFlags(c);
        w.refilter(c, index);
    }
    b.colliders.clear();
    b.live = false;
    if (++b.generation == 0) b.generation = 1;
    w.freeBodies.push_back(id.index);
}

bool PhysicsWorld::contains(BodyId id) const {
    return id.index < impl_->bodies.size() && impl_->bodies[id.index].live &&
           impl_->bodies[id.index].generation == id.generation;
}

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
    Impl& w = *impl_;
    BodySlot& b = w.body(id, "PhysicsWorld::setPose");
    bullet::checkPose(pose, "PhysicsWorld::setPose");
    b.pose = bullet::normalised(pose);
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = w.colliders[index];
        c.pose.position = b.pose.position + b.pose.rotation * c.localPosition;
        c.pose.rotation = b.pose.rotation * c.localRotation;
        w.place(c);
        w.markChanged(index);
    }
}

Pose PhysicsWorld::pose(BodyId id) const {
    return impl_->body(id, "PhysicsWorld::pose").pose;
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot& b = impl_->body(id, "PhysicsWorld::setVelocity");
    bullet::checkVector(velocity, "PhysicsWorld::setVelocity");
    b.desc.velocity = velocity;
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    return impl_->body(id, "PhysicsWorld::velocity").desc.velocity;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    impl_->body(id, "PhysicsWorld::setKinematic").desc.kinematic = kinematic;
}

bool PhysicsWorld::kinematic(BodyId id) const {
    return impl_->body(id, "PhysicsWorld::kinematic").desc.kinematic;
}

ColliderId PhysicsWorld::add(const ColliderDesc& desc, const Pose& pose) {
    Impl& w = *impl_;
    bullet::checkShape(desc.shape, "PhysicsWorld::add");
    bullet::checkPose(pose, "PhysicsWorld::add");
    checkLayer(desc.layer, "PhysicsWorld::add");
    if (desc.body.valid()) w.body(desc.body, "PhysicsWorld::add");

    uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderSlot& c = w.colliders[index];
    c.live = true;
    c.desc = desc;
    c.desc.body = {};
    c.pose = bullet::normalised(pose);
    c.displacement.setZero();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex(static_cast<int>(index));
    w.rebuildShape(c);
    w.attach(c, index, desc.body);
    w.setFlags(c);
    w.place(c);
    if (desc.enabled) w.enterWorld(c);
    w.markChanged(index);
    ++w.liveColliders;
    return {index, c.generation};
}

void PhysicsWorld::remove(ColliderId id) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::remove");
    if (c.inWorld) w.leaveWorld(c, id.index);
    w.detach(c, id.index);
    c.live = false;
    c.object.reset();
    c.shape.reset();
    if (++c.generation == 0) c.generation = 1;
    w.freeColliders.push_back(id.index);
    --w.liveColliders;
}

bool PhysicsWorld::contains(ColliderId id) const {
    return id.index < impl_->colliders.size() && impl_->colliders[id.index].live &&
           impl_->colliders[id.index].generation == id.generation;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::setEnabled");
    c.desc.enabled = enabled;
    if (enabled && !c.inWorld) {
        w.enterWorld(c);
        w.place(c);
        w.markChanged(id.index);
    } else if (!enabled && c.inWorld) {
        w.leaveWorld(c, id.index);
    }
}

void PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::setPose");
    bullet::checkPose(pose, "PhysicsWorld::setPose");
    const bool rescaled = glm::abs(pose.scale) != glm::abs(c.pose.scale);
    c.pose = bullet::normalised(pose);
    if (c.desc.body.valid()) Impl::setOffset(c, w.bodies[c.desc.body.index]);
    if (rescaled) {
        w.rebuildShape(c);
        w.refilter(c, id.index);
    }
    w.place(c);
    w.markChanged(id.index);
}

Pose PhysicsWorld::pose(ColliderId id) const {
    return impl_->collider(id, "PhysicsWorld::pose").pose;
}

void PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::setShape");
    bullet::checkShape(shape, "PhysicsWorld::setShape");
    c.desc.shape = shape;
    w.rebuildShape(c);
    w.refilter(c, id.index);
    w.place(c);
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::setTrigger");
    if (c.desc.isTrigger == isTrigger) return;
    c.desc.isTrigger = isTrigger;
    w.setFlags(c);
    w.refilter(c, id.index);
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderSlot& c = impl_->collider(id, "PhysicsWorld::setLayer");
    checkLayer(layer, "PhysicsWorld::setLayer");
    c.desc.layer = layer;
}

void PhysicsWorld::setBody(ColliderId id, BodyId body) {
    Impl& w = *impl_;
    ColliderSlot& c = w.collider(id, "PhysicsWorld::setBody");
    if (body.valid()) w.body(body, "PhysicsWorld::setBody");
    if (c.desc.body == body) return;
    w.detach(c, id.index);
    w.attach(c, id.index, body);
    w.setFlags(c);
    w.refilter(c, id.index);
}

ColliderDesc PhysicsWorld::desc(ColliderId id) const {
    return impl_->collider(id, "PhysicsWorld::desc").desc;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

const std::vector<TriggerEvent>& PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt < 0)
        throw std::invalid_argument(
            fmt::format("PhysicsWorld::step: time step {} is not a finite value >= 0", dt));
    return impl_->step(dt);
}

// --- queries ---------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
    bullet::checkVector(origin, "PhysicsWorld::raycast origin");
    bullet::checkVector(direction, "PhysicsWorld::raycast direction");
    const float length = glm::length(direction);
    if (!(maxDistance > 0) || length == 0) return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + direction / length * reach);

    Impl& w = *impl_;
    RayFilter filter(from, to, w.colliders, layerMask, hitTriggers);
    w.world.rayTest(from, to, filter);
    if (!filter.hasHit()) return std::nullopt;
    const uint32_t index = indexOf(filter.m_collisionObject);
    return RayHit{filter.m_closestHitFraction * reach, toGlm(filter.m_hitPointWorld),
                  toGlm(filter.m_hitNormalWorld.normalized()), Impl::idOf(w.colliders[index], index)};
}

std::optional<SweepHit> PhysicsWorld::sweep(ColliderId id, glm::vec3 delta, uint32_t layerMask) const {
    Impl& w = *impl_;
    const ColliderSlot& c = w.collider(id, "PhysicsWorld::sweep");
    bullet::checkVector(delta, "PhysicsWorld::sweep delta");
    const float length = glm::length(delta);
    if (length == 0) return std::nullopt;
    const btTransform from = c.object->getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + toBt(delta));

    SweepFilter filter(from.getOrigin(), to.getOrigin(), w.colliders, id.index, layerMask);
    w.world.convexSweepTest(c.shape.get(), from, to, filter, 0.f);
    if (!filter.hasHit()) return std::nullopt;
    const uint32_t index = indexOf(filter.m_hitCollisionObject);
    return SweepHit{filter.m_closestHitFraction * length, toGlm(filter.m_hitPointWorld),
                    toGlm(filter.m_hitNormalWorld.normalized()), Impl::idOf(w.colliders[index], index)};
}

std::vector<ColliderId> PhysicsWorld::overlap(const ColliderShape& shape, const Pose& pose,
                                              uint32_t layerMask, bool hitTriggers) const {
    bullet::checkShape(shape, "PhysicsWorld::overlap");
    bullet::checkPose(pose, "PhysicsWorld::overlap");
    Impl& w = *impl_;
    const Pose p = bullet::normalised(pose);
    std::unique_ptr<btConvexShape> probeShape = bullet::makeShape(shape, p.scale);
    const btTransform where = bullet::shapeTransform(shape, p);
    btVector3 min, max;
    probeShape->getAabb(where, min, max);

    AabbCollector candidates;
    w.broadphase.aabbTest(min, max, candidates);
    std::vector<ColliderId> found;
    for (uint32_t index : candidates.found) {
        const ColliderSlot& c = w.colliders[index];
        if (!layerIn(c.desc.layer, layerMask) || (c.desc.isTrigger && !hitTriggers)) continue;
        if (!boxesOverlap(min, max, c.aabbMin, c.aabbMax) ||
            !bullet::overlapping(*probeShape, where, *c.shape, c.object->getWorldTransform()))
            continue;
        found.push_back(Impl::idOf(c, index));
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace engine
