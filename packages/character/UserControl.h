#pragma once
// The character package's walking input: turns the "Horizontal"/"Vertical" axes (and the
// movement stick) into walking of the character relative to the camera as a character controller
// (gravity, kerbs, slopes, walls, a jump on "space" or Jump), moved through its rigid body so
// triggers on the way are seen, and sets the locomotion parameters of its animator. Other logic
// switches it off while the player is not walking (riding, exercising); off, it neither moves
// nor lets the character fall. Put somewhere by anything else, the character stands there from rest.

#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterMotion.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace packages {

class UserControl : public engine::Component {
  public:
    float walkSpeed = 4.0f;
    float jumpSpeed = 6.5f;
    float gravity = 20.0f;
    float stepHeight = 0.45f;
    float maxSlope = 47.0f;  // degrees

    // Jumps at the next update if the character stands on the ground then (the HUD's jump button).
    void Jump();
    bool grounded() const { return grounded_; }

    void onEnable() override;
    void update() override;
    void onDisable() override;
    static void reflect(engine::TypeBuilder<UserControl>& b) {
        b.field("walkSpeed", &UserControl::walkSpeed)
            .field("jumpSpeed", &UserControl::jumpSpeed)
            .field("gravity", &UserControl::gravity)
            .field("stepHeight", &UserControl::stepHeight)
            .field("maxSlope", &UserControl::maxSlope)
            .method("Jump", &UserControl::Jump);
    }

  private:
    engine::Camera* viewCamera();
    const engine::Collider* solidCollider() const;
    // Sets the animator's locomotion parameters it declares; the exercise ones stay the stations'.
    void animate(bool moving, bool running, bool riding);

    engine::Ref<engine::Camera> camera_;
    std::optional<glm::vec3> placed_;  // where its last update left the character
    float verticalSpeed_ = 0;
    bool grounded_ = true;
    bool jumpAsked_ = false;
};

}  // namespace packages
