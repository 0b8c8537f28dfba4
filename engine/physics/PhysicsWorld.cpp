/*
 * Checks the arguments of each change to the physics world and keeps the records of bodies and
 * colliders in agreement. Stepping and queries are handed to two helpers built on the same state,
 * so a change made between steps is what they read next. Body and collider point at each other: a
 * body lists its colliders' slot indices, and a collider's definition names its body. Calls that
 * alter a collider update its record first, then bring its Bullet object into line, and the
 * overlaps are judged when step runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsStep.h"

namespace engine {

namespace {

// A layer becomes bit 1 << layer of a 32-bit mask, so 31 is the last that fits and 32 would shift
// past its end.
void checkLayer(int layer, std::string_view what) {
    if (layer < 0 || layer > 31)
        throw std::invalid_argument(fmt::format("{}: layer {} is not within 0 to 31", what, layer));
}

}  // namespace

// Member order matters: the stepper and the queries are built from the state, so it must be
// constructed before them and destroyed after them.
struct PhysicsWorld::Impl {
    PhysicsState state;
    PhysicsStep stepper{state};
    PhysicsQueries queries{state};
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;
// Only the pointer changes hands, so the state keeps its address and the helpers stay tied to it.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// --- bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::addBody(const BodyDesc& desc, const Pose& pose) {
    // Checked before a slot is taken, so a throw leaves no half-made body in the pool.
    bullet::checkPose(pose, "PhysicsWorld::addBody");
    bullet::checkVector(desc.velocity, "PhysicsWorld::addBody velocity");
    PhysicsState& w = impl_->state;
    const BodyId id = w.bodies.add();
    BodySlot& b = w.bodies[id.index];
    b.desc = desc;
    b.pose = bullet::normalised(pose);
    // A reused slot may still hold the move its last body never made (one removed with a move
    // pending, as a level's player walking through a door is): the new body stays where it is put.
    b.target.reset();
    b.colliders.clear();
    return id;
}

void PhysicsWorld::removeBody(BodyId id) {
    PhysicsState& w = impl_->state;
    BodySlot& b = w.bodies.get(id, "PhysicsWorld::removeBody");
    // The links are cleared one by one while the list stays untouched, and the list is emptied
    // only after the walk. Each collider keeps its pose and turns static where it stands.
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = w.colliders[index];
        c.desc.body = {};
        w.setFlags(c);
        w.refilter(c, index);
    }
    b.colliders.clear();
    b.target.reset();
    w.bodies.remove(id);
}

bool PhysicsWorld::contains(BodyId id) const {
    return impl_->state.bodies.contains(id);
}

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
    PhysicsState& w = impl_->state;
    BodySlot& b = w.bodies.get(id, "PhysicsWorld::setPose");
    bullet::checkPose(pose, "PhysicsWorld::setPose");
    const Pose to = bullet::normalised(pose);
    // All of its colliders fit where the body goes, or nothing moves.
    for (uint32_t index : b.colliders) {
        const ColliderSlot& c = w.colliders[index];
        bullet::checkBounds(c.desc.shape, ridingPose(c, to), "PhysicsWorld::setPose");
    }
    b.pose = to;
    b.target.reset();  // a teleport wins over a move not yet made
    for (uint32_t index : b.colliders) {
        ColliderSlot& c = w.colliders[index];
        // The pose comes from the collider's stored offset, not from its old place. One standing 1
        // above an unturned body of scale 1 ends at (10, 1, 0) when the body goes to (10, 0, 0).
        c.pose = ridingPose(c, to);
        w.place(c);
        w.markChanged(index);
    }
}

void PhysicsWorld::moveTo(BodyId id, const Pose& pose) {
    PhysicsState& w = impl_->state;
    BodySlot& b = w.bodies.get(id, "PhysicsWorld::moveTo");
    bullet::checkPose(pose, "PhysicsWorld::moveTo");
    const Pose to = bullet::normalised(pose);
    for (uint32_t index : b.colliders)
        bullet::checkBounds(w.colliders[index].desc.shape, ridingPose(w.colliders[index], to),
                            "PhysicsWorld::moveTo");
    // Only the target is recorded. Until the next step pose() still gives the old place and the
    // colliders stay there.
    b.target = to;
}

std::optional<Pose> PhysicsWorld::moveTarget(BodyId id) const {
    return impl_->state.bodies.get(id, "PhysicsWorld::moveTarget").target;
}

Pose PhysicsWorld::pose(BodyId id) const {
    return impl_->state.bodies.get(id, "PhysicsWorld::pose").pose;
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot& b = impl_->state.bodies.get(id, "PhysicsWorld::setVelocity");
    bullet::checkVector(velocity, "PhysicsWorld::setVelocity");
    b.desc.velocity = velocity;
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    return impl_->state.bodies.get(id, "PhysicsWorld::velocity").desc.velocity;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    // The velocity is left alone, so a body made kinematic and later released goes on with the
    // velocity it had.
    impl_->state.bodies.get(id, "PhysicsWorld::setKinematic").desc.kinematic = kinematic;
}

bool PhysicsWorld::kinematic(BodyId id) const {
    return impl_->state.bodies.get(id, "PhysicsWorld::kinematic").desc.kinematic;
}

// --- colliders -------------------------------------------------------------------------------

ColliderId PhysicsWorld::add(const ColliderDesc& desc, const Pose& pose) {
    PhysicsState& w = impl_->state;
    bullet::checkShape(desc.shape, "PhysicsWorld::add");
    bullet::checkPose(pose, "PhysicsWorld::add");
    bullet::checkBounds(desc.shape, pose, "PhysicsWorld::add");
    checkLayer(desc.layer, "PhysicsWorld::add");
    // Looked up only for the throw on a stale handle. The default handle skips this and gives a
    // static collider.
    if (desc.body.valid()) w.bodies.get(desc.body, "PhysicsWorld::add");

    const ColliderId id = w.colliders.add();
    ColliderSlot& c = w.colliders[id.index];
    c.desc = desc;
    // The copied link is blanked so that the slot starts unattached; attach then makes the link on
    // both sides.
    c.desc.body = {};
    c.pose = bullet::normalised(pose);
    // A reused slot may still hold the displacement of its last collider.
    c.displacement.setZero();
    c.object = std::make_unique<btCollisionObject>();
    // The slot index travels with the Bullet object, so code that holds only the object can find
    // its slot. It is not the owner's `user` value.
    c.object->setUserIndex(static_cast<int>(id.index));
    w.rebuildShape(c);
    w.attach(c, id.index, desc.body);
    w.setFlags(c);
    w.place(c);
    // A disabled collider still gets its slot, object and shape, ready for setEnabled to put it in
    // the world.
    if (desc.enabled) w.enterWorld(c);
    w.markChanged(id.index);
    return id;
}

std::vector<TriggerEvent> PhysicsWorld::remove(ColliderId id) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::remove");
    std::vector<TriggerEvent> exits;
    // A collider already disabled gave its exits in setEnabled, so the list stays empty for it.
    if (c.inWorld) exits = w.leaveWorld(c, id.index);
    w.detach(c, id.index);
    // Bullet keeps plain pointers from its world to the object and from the object to the shape.
    // The object therefore goes after it has left the world, and the shape after the object.
    c.object.reset();
    c.shape.reset();
    w.colliders.remove(id);
    return exits;
}

bool PhysicsWorld::contains(ColliderId id) const {
    return impl_->state.colliders.contains(id);
}

std::vector<TriggerEvent> PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::setEnabled");
    c.desc.enabled = enabled;
    // Asking for the state the collider is already in changes nothing and returns no events.
    if (enabled && !c.inWorld) {
        w.enterWorld(c);
        w.place(c);
        w.markChanged(id.index);
    } else if (!enabled && c.inWorld) {
        return w.leaveWorld(c, id.index);
    }
    return {};
}

void PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::setPose");
    bullet::checkPose(pose, "PhysicsWorld::setPose");
    bullet::checkBounds(c.desc.shape, pose, "PhysicsWorld::setPose");
    // Compared before the old pose is overwritten. Signs are dropped because negative scale counts
    // as positive: going from (1, 2, 1) to (-1, 2, 1) keeps the shape, going to (2, 2, 1) rebuilds
    // it.
    const bool rescaled = glm::abs(pose.scale) != glm::abs(c.pose.scale);
    c.pose = bullet::normalised(pose);
    // Without a new offset, the body's next motion would carry the collider back to its old place
    // on the body.
    if (c.desc.body.valid()) PhysicsState::setOffset(c, w.bodies[c.desc.body.index]);
    if (rescaled) {
        w.rebuildShape(c);
        w.refilter(c, id.index);
    }
    w.place(c);
    w.markChanged(id.index);
}

Pose PhysicsWorld::pose(ColliderId id) const {
    return impl_->state.colliders.get(id, "PhysicsWorld::pose").pose;
}

void PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::setShape");
    bullet::checkShape(shape, "PhysicsWorld::setShape");
    // The new shape is measured at the current pose, since a larger one can pass the world's limit
    // without moving.
    bullet::checkBounds(shape, c.pose, "PhysicsWorld::setShape");
    c.desc.shape = shape;
    w.rebuildShape(c);
    w.refilter(c, id.index);
    w.place(c);
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::setTrigger");
    if (c.desc.isTrigger == isTrigger) return;
    c.desc.isTrigger = isTrigger;
    w.setFlags(c);
    w.refilter(c, id.index);
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderSlot& c = impl_->state.colliders.get(id, "PhysicsWorld::setLayer");
    checkLayer(layer, "PhysicsWorld::setLayer");
    // Layers play no part in which pairs raise trigger events, so no refilter is needed here,
    // unlike in setTrigger and setBody.
    c.desc.layer = layer;
}

void PhysicsWorld::setBody(ColliderId id, BodyId body) {
    PhysicsState& w = impl_->state;
    ColliderSlot& c = w.colliders.get(id, "PhysicsWorld::setBody");
    // Must come before detach: a throw after it would leave the collider off its old body.
    if (body.valid()) w.bodies.get(body, "PhysicsWorld::setBody");
    if (c.desc.body == body) return;
    w.detach(c, id.index);
    w.attach(c, id.index, body);
    w.setFlags(c);
    w.refilter(c, id.index);
}

ColliderDesc PhysicsWorld::desc(ColliderId id) const {
    return impl_->state.colliders.get(id, "PhysicsWorld::desc").desc;
}

std::size_t PhysicsWorld::colliderCount() const {
    // Disabled colliders count too, as they hold their slots until remove.
    return impl_->state.colliders.liveCount();
}

// --- step and queries ------------------------------------------------------------------------

const std::vector<TriggerEvent>& PhysicsWorld::step(float dt) {
    // NaN compares false with 0, so the sign test alone would let it through. A step of 0 is
    // accepted.
    if (!std::isfinite(dt) || dt < 0)
        throw std::invalid_argument(
            fmt::format("PhysicsWorld::step: time step {} is not a finite value >= 0", dt));
    return impl_->stepper.run(dt);
}

const std::vector<BodyId>& PhysicsWorld::held() const {
    return impl_->stepper.held();
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
    bullet::checkVector(origin, "PhysicsWorld::raycast origin");
    bullet::checkVector(direction, "PhysicsWorld::raycast direction");
    return impl_->queries.raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::optional<SweepHit> PhysicsWorld::sweep(ColliderId id, glm::vec3 delta, uint32_t layerMask) const {
    // The result is dropped; the lookup is there to throw on a handle that names no live collider.
    impl_->state.colliders.get(id, "PhysicsWorld::sweep");
    bullet::checkVector(delta, "PhysicsWorld::sweep delta");
    return impl_->queries.sweep(id, delta, layerMask);
}

std::optional<SweepHit> PhysicsWorld::sweepFrom(ColliderId collider, const Pose& from, glm::vec3 delta,
                                                uint32_t layerMask) const {
    impl_->state.colliders.get(collider, "PhysicsWorld::sweepFrom");
    bullet::checkPose(from, "PhysicsWorld::sweepFrom");
    bullet::checkVector(delta, "PhysicsWorld::sweepFrom delta");
    return impl_->queries.sweepFrom(collider, from, delta, layerMask);
}

std::optional<SweepHit> PhysicsWorld::sweepSphere(glm::vec3 from, glm::vec3 delta, float radius,
                                                  uint32_t layerMask, std::span<const BodyId> ignore) const {
    // The sphere's whole way lies within the world's limits, as every collider's bounds do.
    if (!bullet::withinLimit(from) || !bullet::withinLimit(from + delta))
        throw std::invalid_argument(
            "PhysicsWorld::sweepSphere: the way is not finite or lies past the world's limit");
    // Written as negated comparisons so that NaN, which fails every comparison, is refused along
    // with 0, negative and infinite radii.
    if (!(radius > 0) || !(radius <= kMaxCoordinate))
        throw std::invalid_argument(
            fmt::format("PhysicsWorld::sweepSphere: radius {} is not a finite value > 0", radius));
    return impl_->queries.sweepSphere(from, delta, radius, layerMask, ignore);
}

std::vector<ColliderId> PhysicsWorld::overlap(const ColliderShape& shape, const Pose& pose,
                                              uint32_t layerMask, bool hitTriggers) const {
    bullet::checkShape(shape, "PhysicsWorld::overlap");
    bullet::checkPose(pose, "PhysicsWorld::overlap");
    // The probe shape is held to the same limit as a collider: a sphere of radius 2 at x = 999999
    // would reach 1000001 and is refused.
    bullet::checkBounds(shape, pose, "PhysicsWorld::overlap");
    return impl_->queries.overlap(shape, pose, layerMask, hitTriggers);
}

}  // namespace engine
