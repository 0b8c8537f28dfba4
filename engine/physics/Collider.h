#pragma once
// A collision shape on a scene object (box, sphere or capsule), solid or a trigger. Trigger events
// reach the components of the object as onTriggerEnter/Stay/Exit with the other collider.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider : public Component {
  public:
    Collider() : Component(PhysicsKind::Collider) {}

    ColliderShape::Kind shape = ColliderShape::Kind::Box;  // a capsule stands along y
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full size
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: full height
    bool isTrigger = false;

    // The physics world's handle while the collider is enabled.
    ColliderId physicsId() const { return physicsId_; }
    // The shape as the physics world takes it.
    ColliderShape physicsShape() const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider>& b);

  private:
    friend class PhysicsSystem;
    ColliderId physicsId_;
    std::uint64_t user_ = 0;
    bool refusalLogged_ = false;  // the physics world refused its pose or shape once already
};

}  // namespace engine
