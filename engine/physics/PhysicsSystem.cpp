#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSystem::PhysicsSystem(World& world) : scene_(world) {}

PhysicsSystem::~PhysicsSystem() = default;

Pose PhysicsSystem::poseOf(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

Rigidbody* PhysicsSystem::bodyFor(const Collider& collider) {
    for (const SceneObject* o = &collider.object(); o; o = o->parent()) {
        if (auto* body = o->getComponent<Rigidbody>(); body && body->bodyId_.valid()) return body;
    }
    return nullptr;
}

Collider* PhysicsSystem::colliderOf(std::uint64_t user) const {
    auto it = colliders_.find(user);
    return it == colliders_.end() ? nullptr : it->second.get();
}

void PhysicsSystem::colliderEnabled(Collider& c) {
    if (c.physicsId_.valid()) return;
    ColliderDesc desc;
    desc.shape = c.physicsShape();
    desc.isTrigger = c.isTrigger;
    desc.layer = c.object().layer();
    if (Rigidbody* body = bodyFor(c)) desc.body = body->bodyId_;
    c.user_ = nextUser_++;
    desc.user = c.user_;
    c.physicsId_ = world_.add(desc, poseOf(c.transform()));
    colliders_[c.user_] = &c;
}

void PhysicsSystem::colliderDisabled(Collider& c) {
    if (!c.physicsId_.valid()) return;
    const std::uint64_t user = c.user_;
    world_.remove(c.physicsId_);
    c.physicsId_ = {};
    // The other side of each overlap hears of its end now, while this collider still exists.
    std::vector<Pair> ended;
    for (const Pair& p : overlaps_) {
        if (p.first == user || p.second == user) ended.push_back(p);
    }
    for (const Pair& p : ended) {
        if (!overlaps_.erase(p)) continue;
        Collider* other = colliderOf(p.first == user ? p.second : p.first);
        if (other) notify(*other, c, TriggerEvent::Kind::Exit);
    }
    colliders_.erase(user);
}

void PhysicsSystem::bodyEnabled(Rigidbody& body) {
    if (body.bodyId_.valid()) return;
    BodyDesc desc;
    desc.kinematic = body.isKinematic;
    desc.velocity = body.velocity_;
    body.bodyId_ = world_.addBody(desc, poseOf(body.transform()));
    bodies_.emplace_back(&body);
    // Colliders already there ride on the new body.
    for (auto& [user, ref] : colliders_) {
        if (Collider* c = ref.get(); c && bodyFor(*c) == &body) world_.setBody(c->physicsId_, body.bodyId_);
    }
}

void PhysicsSystem::bodyDisabled(Rigidbody& body) {
    if (!body.bodyId_.valid()) return;
    world_.removeBody(body.bodyId_);
    body.bodyId_ = {};
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &body; });
    for (auto& [user, ref] : colliders_) {
        if (Collider* c = ref.get(); c && world_.desc(c->physicsId_).body.valid()) {
            Rigidbody* now = bodyFor(*c);
            world_.setBody(c->physicsId_, now ? now->bodyId_ : BodyId{});
        }
    }
}

void PhysicsSystem::syncScene() {
    // Everything a script or component moved since the last step is a teleport.
    for (Transform* t : scene_.takeMoved()) {
        t->clearMoved();
        SceneObject& o = t->object();
        if (!o.isAlive()) continue;
        for (const auto& component : o.components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->bodyId_.valid()) {
                world_.setPose(body->bodyId_, poseOf(*t));
            }
        }
        for (const auto& component : o.components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->physicsId_.valid()) {
                world_.setPose(c->physicsId_, poseOf(*t));
            }
        }
    }
    for (const auto& ref : bodies_) {
        if (Rigidbody* body = ref.get(); body && body->bodyId_.valid()) {
            world_.setKinematic(body->bodyId_, body->isKinematic);
            world_.setVelocity(body->bodyId_, body->velocity_);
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
    syncScene();
    const std::vector<TriggerEvent> events = world_.step(PhysicsWorld::kFixedStep);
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
    for (const TriggerEvent& e : events) {
        const Pair pair{e.triggerUser, e.otherUser};
        if (e.kind == TriggerEvent::Kind::Enter) {
            overlaps_.insert(pair);
        } else if (!overlaps_.count(pair)) {
            continue;  // ended already, when a side went
        } else if (e.kind == TriggerEvent::Kind::Exit) {
            overlaps_.erase(pair);
        }
        // Either side may be gone or disabled by an earlier callback of this step.
        Collider* trigger = colliderOf(e.triggerUser);
        Collider* other = colliderOf(e.otherUser);
        if (!trigger || !other) continue;
        notify(*trigger, *other, e.kind);
        trigger = colliderOf(e.triggerUser);
        other = colliderOf(e.otherUser);
        if (!trigger || !other) continue;
        notify(*other, *trigger, e.kind);
    }
}

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, bool hitTriggers) const {
    if (mask.bits == 0) return std::nullopt;
    const auto hit = world_.raycast(origin, direction, maxDistance, mask.bits, hitTriggers);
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
