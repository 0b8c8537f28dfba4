#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

glm::vec3 Rigidbody::velocity() const {
    return velocity_;
}

// The physics world takes the velocity at its next step.
void Rigidbody::setVelocity(glm::vec3 v) {
    velocity_ = v;
}

// For now a move is placed like a teleport; the step sweeps it once the physics world tells the
// two apart.
void Rigidbody::movePosition(glm::vec3 position) {
    transform().setPosition(position);
}

void Rigidbody::moveRotation(glm::quat rotation) {
    transform().setRotation(rotation);
}

void Rigidbody::onEnable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->bodyDisabled(*this);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& b) {
    b.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity_);
}

}  // namespace engine
