#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cstdint>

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

bool PhysicsState::mayPair(const ColliderSlot& a, const ColliderSlot& b) {
    const btBroadphaseProxy* pa = a.object->getBroadphaseHandle();
    const btBroadphaseProxy* pb = b.object->getBroadphaseHandle();
    const int either = pa->m_collisionFilterGroup | pb->m_collisionFilterGroup;
    if (!(either & kTriggerFlag) || !(either & kBodyFlag)) return false;
    return pa->m_collisionFilterMask == 0 || pa->m_collisionFilterMask != pb->m_collisionFilterMask;
}

PhysicsState::PhysicsState() {
    // Bullet's broad phase serves the queries only: the step finds its own pairs (see
    // PhysicsStep), so the broad phase must never look for pairs as bounds are set.
    broadphase.m_deferedcollide = true;
    broadphase.m_fupdates = 0;
    // A moving collider's bounds in the broad phase reach half its size ahead the way it goes, so
    // that a car or a person is put anew into the tree every few steps instead of at every one
    // (the queries judge what the bounds find by the shapes themselves).
    broadphase.m_prediction = 1.0f;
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

void PhysicsState::placeTrigger(ColliderSlot& c, uint32_t index) {
    if (!c.inWorld || !c.desc.isTrigger) {
        if (c.triggerLeaf) triggers.remove(c.triggerLeaf);
        c.triggerLeaf = nullptr;
        return;
    }
    btDbvtVolume bounds = btDbvtVolume::FromMM(c.sweptMin, c.sweptMax);
    if (c.triggerLeaf)
        triggers.update(c.triggerLeaf, bounds);
    else
        c.triggerLeaf = triggers.insert(bounds, reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)));
}

std::vector<TriggerEvent> PhysicsState::leaveWorld(ColliderSlot& c, uint32_t index) {
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
    placeTrigger(c, index);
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
