/*
 * Stores each pose relative to the parent and works out world values by walking the ancestors at
 * every read. World setters convert into the parent's space and go through the local setters,
 * which mark the move. Marking passes down the tree towards objects that carry physics, guided by
 * subtree counts that must be adjusted whenever a branch is attached or detached.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Euler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Read before detaching, because both walk up through the old parent. Scale is not saved, so
    // lossyScale may change even when the pose stays.
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->addPhysicsBelow(physicsBelow_);
    }
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
    }
    // Needed when the local values are kept: no setter ran, yet the world pose may have changed.
    markMoved();
    if (World* w = owner_.world()) w->reparented(owner_);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Takes the whole branch's count off the old ancestors, so it must run while parent_ still
    // leads to them.
    parent_->addPhysicsBelow(-physicsBelow_);
    parent_ = nullptr;
}

void Transform::addPhysicsBelow(int count) {
    if (count == 0) return;
    for (Transform* t = this; t; t = t->parent_) t->physicsBelow_ += count;
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == childName) return c;
    }
    return nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    markMoved();
}
void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    markMoved();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    markMoved();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::worldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    // One walk from the root down, in the same steps as position(), rotation() and lossyScale()
    // each take, rather than a walk of the ancestors for each of them at every level.
    if (!parent_) {
        position = localPosition_;
        rotation = localRotation_;
        scale = localScale_;
        return;
    }
    parent_->worldPose(position, rotation, scale);
    // Uses the parent's rotation and scale, so it comes before both are updated: a parent at x 1
    // with scale 2 and no rotation puts local x 3 at 1 + 2 * 3 = 7.
    position = position + rotation * (scale * localPosition_);
    rotation = rotation * localRotation_;
    scale = scale * localScale_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(glm::vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(glm::quat q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return Euler::fromQuat(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(Euler::toQuat(degrees));
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(Euler::toQuat(degrees));
}

void Transform::translate(glm::vec3 delta, Space space) {
    if (space == Space::Self) {
        // Only the rotation is applied to delta, so under a scale of 2 a step of 1 still moves 1
        // world unit.
        setPosition(position() + transformDirection(delta));
    } else {
        setPosition(position() + delta);
    }
}

glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    glm::vec3 p, s;
    glm::quat r;
    worldPose(p, r, s);
    return p + r * (s * local);
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    glm::vec3 p, s;
    glm::quat r;
    worldPose(p, r, s);
    const glm::vec3 unrotated = glm::inverse(r) * (world - p);
    // Undoes transformPoint's steps in reverse: world x 7 gives (7 - 1) / 2 = 3. An axis scaled to
    // 0 yields 0 instead of a division by zero.
    return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
            s.z != 0 ? unrotated.z / s.z : 0};
}

void Transform::markMoved() {
    // A figure's limbs move every frame; without a collider or body they are nothing to the sync.
    if (physicsBelow_ == 0) return;
    const bool own = owner_.carriesPhysics();
    // The flag holds back only a second note to the world; the walk below still goes on, since a
    // child's flag may be clear while this one is set.
    if (!moved_ && own) {
        moved_ = true;
        if (World* w = owner_.world()) w->noteMoved(*this);
    }
    // A car's body parts and wheels carry nothing: without a collider or body below, the
    // children are not even looked at.
    if (physicsBelow_ == (own ? 1 : 0)) return;
    for (Transform* c : children_) c->markMoved();
}

}  // namespace engine
