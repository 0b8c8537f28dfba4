#pragma once
// Makes the object's colliders a body: it has a velocity, moves by it in each fixed step unless
// kinematic, and lets its colliders raise trigger events.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody : public Component {
  public:
    bool isKinematic = false;
    bool useGravity = false;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    // Continuous motion to a new place or heading, as a character, vehicle or horse moves: unlike
    // setting the transform (a teleport), the next step sweeps its colliders along the way.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody>& b);

  private:
    friend class PhysicsSystem;
    glm::vec3 velocity_{0.0f};
    BodyId bodyId_;
    bool refusalLogged_ = false;  // the physics world refused its pose or velocity once already
};

}  // namespace engine
