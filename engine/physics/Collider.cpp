/*
 * Turns a collider component's settings into the shape the physics world takes, and reports the
 * component to the PhysicsSystem service as it is enabled and disabled; where that service is not
 * found, both reports do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ColliderShape Collider::physicsShape() const {
    switch (shape) {
        case ColliderShape::Kind::Sphere:
            return ColliderShape::sphere(radius, center);
        case ColliderShape::Kind::Capsule:
            return ColliderShape::capsule(radius, height, 1, center);
        case ColliderShape::Kind::Box:
            break;
    }
    // Boxes leave the switch to return here, so a kind outside the enum also ends as a box.
    return ColliderShape::box(size, center);
}

void Collider::onEnable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (auto* physics = findService<PhysicsSystem>()) physics->colliderDisabled(*this);
}

void Collider::reflect(TypeBuilder<Collider>& b) {
    b.field("shape", &Collider::shape)
        .field("center", &Collider::center)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("height", &Collider::height)
        .field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
