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

// A move left the transform where it is unless something set it since.
bool Rigidbody::takeMove(glm::vec3& fromPosition, glm::quat& fromRotation) {
    const bool stands =
        moving_ && transform().position() == movedPosition_ && transform().rotation() == movedRotation_;
    moving_ = false;
    fromPosition = moveFromPosition_;
    fromRotation = moveFromRotation_;
    return stands;
}

// A move that follows one still standing keeps its start; any other starts where the object is.
void Rigidbody::beginMove() {
    glm::vec3 p;
    glm::quat q;
    if (!takeMove(p, q)) {
        moveFromPosition_ = transform().position();
        moveFromRotation_ = transform().rotation();
    }
    moving_ = true;
}

void Rigidbody::endMove() {
    movedPosition_ = transform().position();
    movedRotation_ = transform().rotation();
}

void Rigidbody::movePosition(glm::vec3 position) {
    beginMove();
    transform().setPosition(position);
    endMove();
}

void Rigidbody::moveRotation(glm::quat rotation) {
    beginMove();
    transform().setRotation(rotation);
    endMove();
}

void Rigidbody::move(glm::vec3 position, glm::quat rotation) {
    beginMove();
    transform().setPosition(position);
    transform().setRotation(rotation);
    endMove();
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
