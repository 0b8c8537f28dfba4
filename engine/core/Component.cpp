/*
 * Gives a component its way to the scene object that owns it, and through that to the world and
 * its services. Most of these calls follow the owner pointer unchecked, so the component must be
 * attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return *owner_->world();
}
ServiceRegistry& Component::services() const {
    return owner_->world()->services();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "Component";
}

// The flag changes before the world refreshes the component; without an owner, only the flag
// changes.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) world().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*this, std::move(routine));
}

void Component::invoke(std::string method, float delay) {
    world().invoke(*this, std::move(method), delay);
}

}  // namespace engine
