#include "engine/physics/PhysicsState.h"

#include <algorithm>

#include "engine/physics/BulletShapes.h"

namespace engine {

namespace {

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

}  // namespace

uint32_t indexOf(const btCollisionObject* object) {
    return static_cast<uint32_t>(object->getUserIndex());
}

uint32_t indexOf(const btBroadphaseProxy* proxy) {
    return indexOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

Pose ridingPose(const ColliderSlot& c, const Pose& body) {
    Pose p = c.pose;
    p.position = body.position + body.rotation * c.localPosition;
    p.rotation = body.rotation * c.localRotation;
    return p;
}

bool layerIn(int layer, uint32_t mask) {
    return (mask >> layer) & 1u;
}

bool boxesOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                  const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

// At least one trigger, at least one collider on a body, and not both on the same body.
bool PhysicsState::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const int either = a->m_collisionFilterGroup | b->m_collisionFilterGroup;
    if (!(either & kTriggerFlag) || !(either & kBodyFlag)) return false;
    return a->m_collisionFilterMask == 0 || a->m_collisionFilterMask != b->m_collisionFilterMask;
}

PhysicsState::PhysicsState() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Find the moved bounds' pairs in one tree-against-tree pass per step rather than one
    // pass per moved collider; with many moving bodies this is markedly cheaper.
    broadphase.m_deferedcollide = true;
    // Bullet refines its tree of resting bounds a little in each of the 100 steps after any
    // collider comes to rest there, 1% of the tree per step: with many static triggers and
    // bodies that stop and go, that costs more than everything else. The tree is rebuilt
    // whole instead when it has grown by a quarter (see PhysicsStep).
    broadphase.m_fupdates = 0;
}

PhysicsState::~PhysicsState() {
    // Bullet's world would touch the objects it still holds while it is torn down.
    colliders.forEachLive([&](uint32_t, ColliderSlot& c) {
        if (c.inWorld) world.removeCollisionObject(c.object.get());
    });
}

void PhysicsState::markChanged(uint32_t index) {
    ColliderSlot& c = colliders[index];
    if (c.changedStep != stepCount + 1) {
        c.changedStep = stepCount + 1;
        dirty.push_back(index);
    }
}

void PhysicsState::setFlags(ColliderSlot& c) {
    int flags =
        c.desc.body.valid() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
}

void PhysicsState::place(ColliderSlot& c) {
    c.object->setWorldTransform(bullet::shapeTransform(c.desc.shape, c.pose));
    c.shape->getAabb(c.object->getWorldTransform(), c.aabbMin, c.aabbMax);
    c.sweptMin = c.aabbMin;
    c.sweptMax = c.aabbMax;
    if (c.inWorld) broadphase.setAabb(c.object->getBroadphaseHandle(), c.aabbMin, c.aabbMax, &dispatcher);
}

void PhysicsState::enterWorld(ColliderSlot& c) {
    world.addCollisionObject(c.object.get(), proxyGroup(c.desc), proxyMask(c.desc));
    c.inWorld = true;
}

std::vector<TriggerEvent> PhysicsState::leaveWorld(ColliderSlot& c, uint32_t index) {
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
    return tracker.endOverlapsOf(index);
}

void PhysicsState::refilter(ColliderSlot& c, uint32_t index) {
    if (c.inWorld) {
        world.removeCollisionObject(c.object.get());
        enterWorld(c);
    }
    markChanged(index);
}

void PhysicsState::rebuildShape(ColliderSlot& c) {
    c.shape = bullet::makeShape(c.desc.shape, c.pose.scale);
    c.object->setCollisionShape(c.shape.get());
}

void PhysicsState::attach(ColliderSlot& c, uint32_t index, BodyId id) {
    c.desc.body = id;
    if (!id.valid()) return;
    BodySlot& b = bodies[id.index];
    b.colliders.push_back(index);
    setOffset(c, b);
}

void PhysicsState::detach(ColliderSlot& c, uint32_t index) {
    if (!c.desc.body.valid()) return;
    auto& list = bodies[c.desc.body.index].colliders;
    list.erase(std::find(list.begin(), list.end(), index));
    c.desc.body = {};
}

void PhysicsState::setOffset(ColliderSlot& c, const BodySlot& b) {
    const glm::quat inverse = glm::inverse(b.pose.rotation);
    c.localPosition = inverse * (c.pose.position - b.pose.position);
    c.localRotation = inverse * c.pose.rotation;
}

}  // namespace engine
