#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The physics components by their kind: the sync looks at every component of every moved object.
Rigidbody* asBody(const std::unique_ptr<Component>& c) {
    return c->physicsKind() == PhysicsKind::Body ? static_cast<Rigidbody*>(c.get()) : nullptr;
}
Collider* asCollider(const std::unique_ptr<Component>& c) {
    return c->physicsKind() == PhysicsKind::Collider ? static_cast<Collider*>(c.get()) : nullptr;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : scene_(world) {}

PhysicsSystem::~PhysicsSystem() = default;

Pose PhysicsSystem::poseOf(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

Rigidbody* PhysicsSystem::bodyFor(const Collider& collider) {
    // The nearest object up the tree whose body (its first not being destroyed) is in the world.
    for (const SceneObject* o = &collider.object(); o; o = o->parent()) {
        auto* body = static_cast<Rigidbody*>(o->physicsBody());
        if (body && body->bodyId_.valid()) return body;
    }
    return nullptr;
}

template <class F>
void PhysicsSystem::forEachColliderBelow(const SceneObject& top, F&& f) {
    // Only the branches that hold a collider or body: not every limb of a figure.
    if (!top.transform().physicsBelow()) return;
    if (top.carriesPhysics()) {
        for (const auto& component : top.components()) {
            if (Collider* c = asCollider(component); c && c->physicsId_.valid()) f(*c);
        }
    }
    for (const Transform* child : top.transform().children()) forEachColliderBelow(child->object(), f);
}

Collider* PhysicsSystem::colliderOf(std::uint64_t user) const {
    auto it = colliders_.find(user);
    return it == colliders_.end() ? nullptr : it->second.get();
}

Collider* PhysicsSystem::collider(ColliderId id) const {
    return world_.contains(id) ? colliderOf(world_.desc(id).user) : nullptr;
}

template <class Call>
bool PhysicsSystem::accepted(Component& owner, bool& logged, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::invalid_argument& e) {
        if (!logged)
            scene_.log().error("physics refused " + std::string(owner.typeName()) + " on '" +
                               owner.object().name() + "': " + e.what());
        logged = true;
        return false;
    }
}

void PhysicsSystem::colliderEnabled(Collider& c) {
    if (c.physicsId_.valid()) return;
    ColliderDesc desc;
    desc.shape = c.physicsShape();
    desc.isTrigger = c.isTrigger;
    desc.layer = c.object().layer();
    if (Rigidbody* body = bodyFor(c)) desc.body = body->bodyId_;
    desc.user = nextUser_++;
    ColliderId id;
    if (!accepted(c, c.refusalLogged_, [&] { id = world_.add(desc, poseOf(c.transform())); })) return;
    c.user_ = desc.user;
    c.physicsId_ = id;
    colliders_[c.user_] = &c;
}

void PhysicsSystem::settleWithBatch(std::vector<TriggerEvent>& exits, std::uint64_t user) const {
    const auto ahead = std::span(*batch_).subspan(next_);
    auto enterAhead = [&](const TriggerEvent& x) {
        return std::any_of(ahead.begin(), ahead.end(), [&](const TriggerEvent& e) {
            return e.kind == TriggerEvent::Kind::Enter && e.triggerUser == x.triggerUser &&
                   e.otherUser == x.otherUser;
        });
    };
    std::erase_if(exits, enterAhead);
    for (const TriggerEvent& e : ahead) {
        if (e.kind == TriggerEvent::Kind::Exit && (e.triggerUser == user || e.otherUser == user) &&
            !enterAhead(e))
            exits.push_back(e);
    }
}

void PhysicsSystem::colliderDisabled(Collider& c) {
    if (!c.physicsId_.valid()) return;
    const std::uint64_t user = c.user_;
    std::vector<TriggerEvent> ended = world_.remove(c.physicsId_);
    c.physicsId_ = {};
    if (batch_) settleWithBatch(ended, user);
    std::sort(ended.begin(), ended.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        return std::tie(a.triggerUser, a.otherUser) < std::tie(b.triggerUser, b.otherUser);
    });
    // The other side of each overlap hears of its end now, while this collider still exists.
    for (const TriggerEvent& e : ended) {
        Collider* other = colliderOf(e.triggerUser == user ? e.otherUser : e.triggerUser);
        if (other) notify(*other, c, TriggerEvent::Kind::Exit);
    }
    colliders_.erase(user);
}

void PhysicsSystem::bodyEnabled(Rigidbody& body) {
    if (body.bodyId_.valid()) return;
    BodyDesc desc;
    desc.kinematic = body.isKinematic;
    desc.velocity = body.velocity_;
    BodyId id;
    if (!accepted(body, body.refusalLogged_, [&] { id = world_.addBody(desc, poseOf(body.transform())); }))
        return;
    body.bodyId_ = id;
    bodies_.emplace_back(&body);
    // Colliders already there ride on the new body: those of its object and below, but for the
    // ones that a nearer body carries.
    forEachColliderBelow(body.object(), [&](Collider& c) {
        if (bodyFor(c) == &body) world_.setBody(c.physicsId_, body.bodyId_);
    });
}

void PhysicsSystem::bodyDisabled(Rigidbody& body) {
    if (!body.bodyId_.valid()) return;
    // The colliders it carried ride on the next body up, if there is one, or stand still.
    std::vector<Collider*> riders;
    forEachColliderBelow(body.object(), [&](Collider& c) {
        if (world_.desc(c.physicsId_).body == body.bodyId_) riders.push_back(&c);
    });
    world_.removeBody(body.bodyId_);
    body.bodyId_ = {};
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &body; });
    for (Collider* c : riders) {
        if (Rigidbody* next = bodyFor(*c)) world_.setBody(c->physicsId_, next->bodyId_);
    }
}

void PhysicsSystem::syncScene() {
    const std::vector<Transform*> moved = scene_.takeMoved();
    // Bodies whose move still stands are carried by the next step, and so is every body on an
    // object below them; everything else a script or component moved is a teleport.
    std::vector<std::pair<Rigidbody*, Pose>>& movers = movers_;
    movers.clear();
    // Movers are marked with this sync's number, so that the walk up from a moved object asks
    // each body there instead of a map built anew in every sync.
    const std::uint64_t sync = ++syncCount_;
    for (Transform* t : moved) {
        if (!t->object().isAlive() || !t->object().carriesBody()) continue;
        for (const auto& component : t->object().components()) {
            Rigidbody* body = asBody(component);
            if (!body || !body->bodyId_.valid()) continue;
            Pose from{glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1)};
            if (!body->takeMove(from.position, from.rotation)) continue;
            from.scale = t->lossyScale();
            body->moverSync_ = sync;
            body->moverIndex_ = movers.size();
            movers.emplace_back(body, from);
        }
    }
    // The first mover on an object, in the order of its components.
    auto moverOn = [&](const SceneObject& o) -> const std::pair<Rigidbody*, Pose>* {
        if (!o.carriesBody()) return nullptr;
        for (const auto& component : o.components()) {
            if (Rigidbody* body = asBody(component); body && body->moverSync_ == sync)
                return &movers[body->moverIndex_];
        }
        return nullptr;
    };
    // The mover an object is carried by, if any, and where the object started from with it.
    auto carrier = [&](const Transform& t, Pose& from) {
        if (movers.empty()) return false;
        for (const SceneObject* up = &t.object(); up; up = up->parent()) {
            const auto* found = moverOn(*up);
            if (!found) continue;
            const auto& [body, start] = *found;
            const Transform& m = body->transform();
            const glm::quat back = start.rotation * glm::inverse(m.rotation());
            from = {start.position + back * (t.position() - m.position()), back * t.rotation(),
                    t.lossyScale()};
            return true;
        }
        return false;
    };

    for (Transform* t : moved) {
        t->clearMoved();
        SceneObject& o = t->object();
        if (!o.isAlive()) continue;
        // Most moved objects are parts of something that moved (a figure's limbs): without a body
        // or a collider they need no search for what carries them.
        if (!o.carriesPhysics()) continue;
        Pose from;
        const bool moving = carrier(*t, from);
        // A refused pose leaves the body where it was; one the world could not take at all
        // is tried again wherever it is moved.
        if (o.carriesBody()) {
            for (const auto& component : o.components()) {
                Rigidbody* body = asBody(component);
                if (!body) continue;
                if (!body->bodyId_.valid()) {
                    if (body->isActiveAndEnabled()) bodyEnabled(*body);
                    continue;
                }
                accepted(*body, body->refusalLogged_, [&] {
                    if (!moving) return world_.setPose(body->bodyId_, poseOf(*t));
                    // Set somewhere before the move: the move starts from there.
                    const Pose now = world_.moveTarget(body->bodyId_).value_or(world_.pose(body->bodyId_));
                    if (glm::distance(now.position, from.position) > 1e-5f ||
                        std::abs(glm::dot(now.rotation, from.rotation)) < 1.0f - 1e-6f)
                        world_.setPose(body->bodyId_, from);
                    world_.moveTo(body->bodyId_, poseOf(*t));
                });
            }
        }
        for (const auto& component : o.components()) {
            Collider* c = asCollider(component);
            if (!c) continue;
            if (c->physicsId_.valid()) {
                // One riding on a moving body goes with it.
                if (moving && world_.desc(c->physicsId_).body.valid()) continue;
                accepted(*c, c->refusalLogged_, [&] { world_.setPose(c->physicsId_, poseOf(*t)); });
            } else if (c->isActiveAndEnabled()) {
                colliderEnabled(*c);
            }
        }
    }
}

void PhysicsSystem::sendBodyStates() {
    for (const auto& ref : bodies_) {
        if (Rigidbody* body = ref.get(); body && body->bodyId_.valid()) {
            world_.setKinematic(body->bodyId_, body->isKinematic);
            accepted(*body, body->refusalLogged_,
                     [&] { world_.setVelocity(body->bodyId_, body->velocity_); });
        }
    }
}

void PhysicsSystem::logHeldBodies() {
    for (BodyId id : world_.held()) {
        for (const auto& ref : bodies_) {
            Rigidbody* body = ref.get();
            if (!body || body->bodyId_ != id || body->refusalLogged_) continue;
            body->refusalLogged_ = true;
            scene_.log().error("physics held Rigidbody on '" + body->object().name() +
                               "': its velocity would carry it past the world's limit");
        }
    }
}

void PhysicsSystem::writeBackBodies() {
    for (const auto& ref : bodies_) {
        Rigidbody* body = ref.get();
        if (!body || !body->bodyId_.valid() || body->isKinematic || body->velocity_ == glm::vec3(0)) continue;
        const Pose p = world_.pose(body->bodyId_);
        body->transform().setPosition(p.position);
        body->transform().setRotation(p.rotation);
    }
    // The transforms just written hold what the world already has.
    for (Transform* t : scene_.takeMoved()) t->clearMoved();
}

void PhysicsSystem::fixedStep() {
    // Vehicles move first, as any component would, so that this step takes their motion.
    vehicles_.step(GameTime::kFixedStep);
    syncScene();
    sendBodyStates();
    const std::vector<TriggerEvent> events = world_.step(GameTime::kFixedStep);
    logHeldBodies();
    writeBackBodies();
    dispatch(events);
}

void PhysicsSystem::notify(Collider& receiver, Collider& other, TriggerEvent::Kind kind) {
    SceneObject& o = receiver.object();
    if (!o.isAlive() || !o.activeInHierarchy()) return;
    // By index: a callback may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (!(c.hooks() & HookTrigger) || !c.isActiveAndEnabled() || !c.isAlive()) continue;
        try {
            switch (kind) {
                case TriggerEvent::Kind::Enter:
                    c.onTriggerEnter(other);
                    break;
                case TriggerEvent::Kind::Stay:
                    c.onTriggerStay(other);
                    break;
                case TriggerEvent::Kind::Exit:
                    c.onTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            scene_.log().error(std::string(c.typeName()) + " trigger hook on '" + o.name() +
                               "': " + e.what());
        }
        if (!other.isAlive() || !receiver.isAlive()) return;
    }
}

void PhysicsSystem::dispatch(const std::vector<TriggerEvent>& events) {
    batch_ = &events;
    for (next_ = 0; next_ < events.size();) {
        const TriggerEvent& e = events[next_++];
        // Either side may be gone or disabled by an earlier callback of this step; its exits
        // went out as it went (see colliderDisabled).
        Collider* trigger = colliderOf(e.triggerUser);
        Collider* other = colliderOf(e.otherUser);
        if (!trigger || !other) continue;
        notify(*trigger, *other, e.kind);
        trigger = colliderOf(e.triggerUser);
        other = colliderOf(e.otherUser);
        if (!trigger || !other) continue;
        notify(*other, *trigger, e.kind);
    }
    batch_ = nullptr;
}

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, bool hitTriggers) const {
    if (mask.bits == 0) return std::nullopt;
    const auto hit = world_.raycast(origin, direction, maxDistance, mask.bits, hitTriggers);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->distance, hit->point, colliderOf(world_.desc(hit->collider).user)};
}

std::optional<RaycastHit> PhysicsSystem::sphereSweep(glm::vec3 from, glm::vec3 to, float radius,
                                                     LayerMask mask, std::span<const BodyId> ignore) const {
    if (mask.bits == 0) return std::nullopt;
    std::optional<SweepHit> hit;
    try {
        hit = world_.sweepSphere(from, to - from, radius, mask.bits, ignore);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    if (!hit) return std::nullopt;
    return RaycastHit{hit->distance, hit->point, colliderOf(world_.desc(hit->collider).user)};
}

std::optional<RaycastHit> PhysicsSystem::sweep(const Collider& collider, glm::vec3 delta) {
    if (!collider.physicsId_.valid()) return std::nullopt;
    syncScene();
    const auto hit = world_.sweep(collider.physicsId_, delta);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->distance, hit->point, colliderOf(world_.desc(hit->collider).user)};
}

}  // namespace engine
