#include "engine/physics/Rigidbody.h"

namespace engine {

glm::vec3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::setVelocity(glm::vec3 v) { velocity_ = v; }
void Rigidbody::onEnable() {}
void Rigidbody::onDisable() {}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& b) {
    b.field("isKinematic", &Rigidbody::isKinematic).field("useGravity", &Rigidbody::useGravity);
}

}  // namespace engine
