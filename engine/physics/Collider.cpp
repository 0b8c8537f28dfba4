#include "engine/physics/Collider.h"

namespace engine {

void Collider::onEnable() {}
void Collider::onDisable() {}

void Collider::reflect(TypeBuilder<Collider>& b) {
    b.field("shape", &Collider::shape)
        .field("center", &Collider::center)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("height", &Collider::height)
        .field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
