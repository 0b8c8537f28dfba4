#pragma once
// Makes the object's colliders a body: it has a velocity, moves by it in each fixed step unless
// kinematic, and lets its colliders raise trigger events.

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Rigidbody : public Component {
  public:
    Rigidbody() : Component(PhysicsKind::Body) {}

    bool isKinematic = false;
    bool useGravity = false;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    // Continuous motion to a new place or heading, as a character, vehicle or horse moves: unlike
    // setting the transform (a teleport), the next step sweeps its colliders along the way. The
    // transform takes the new place at once. Setting the transform after a move and before the
    // step makes the whole a teleport; a move after setting it starts from the place set.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);
    // Both at once, as movePosition and then moveRotation make them.
    void move(glm::vec3 position, glm::quat rotation);
    // The physics world's handle while the body is enabled (the colliders riding on it carry it).
    BodyId physicsId() const { return bodyId_; }

    // The physics world's handle while the body is enabled.
    BodyId bodyId() const { return bodyId_; }

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody>& b);

  private:
    friend class PhysicsSystem;
    void beginMove();
    void endMove();
    // The move made since the last step still stands (nothing set the transform after it); the
    // place it starts from is handed out and the move is taken.
    bool takeMove(glm::vec3& fromPosition, glm::quat& fromRotation);

    // A move since the last step: where the first one started, and where the last one left the
    // transform.
    bool moving_ = false;
    glm::vec3 moveFromPosition_{0.0f};
    glm::quat moveFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 movedPosition_{0.0f};
    glm::quat movedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity_{0.0f};
    BodyId bodyId_;
    // The physics sync that found its move standing last, and its place among that sync's movers.
    std::uint64_t moverSync_ = 0;
    std::size_t moverIndex_ = 0;
    bool refusalLogged_ = false;  // the physics world refused its pose or velocity once already
};

}  // namespace engine
