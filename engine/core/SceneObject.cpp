/*
 * Ties an object to its world, which it tells of changed active flags and new components. Both
 * ways of adding a component end in attach, with the hooks set beforehand. The physics counts kept
 * there let the body lookup and the transform's move marking stop early.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::keptAcrossLoads() const {
    return scene_ && scene_->persistent();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->refreshActive(*this);
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (!c->destroyQueued_ && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    auto owned = type.create();
    Component& ref = *owned;
    owned->hooks_ = type.hooks;
    attach(std::move(owned), &type);
    return ref;
}

const TypeInfo* SceneObject::typeInfoOf(const std::type_info& type) const {
    return world_->types().find(std::type_index(type));
}

// The last answer is kept in body_ until that component is queued for destroy; then the list is
// searched again.
Component* SceneObject::physicsBody() const {
    if (body_ && !body_->destroyQueued_) return body_;
    body_ = nullptr;
    if (bodyComponents_ == 0) return nullptr;
    for (const auto& c : components_) {
        if (c->physicsKind() == PhysicsKind::Body && !c->destroyQueued_) return body_ = c.get();
    }
    return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    component->owner_ = this;
    component->type_ = type;
    component->objectOrder_ = order_;
    // The transform counts objects, not components: a collider plus a body on one object raise its
    // count by 1, not 2.
    if (component->physicsKind() != PhysicsKind::None && ++physicsComponents_ == 1)
        transform_.addPhysicsBelow(1);
    if (component->physicsKind() == PhysicsKind::Body) ++bodyComponents_;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Comes last because hooks may run inside, and they must find the component owned, counted and
    // listed.
    world_->attached(ref);
}

}  // namespace engine
