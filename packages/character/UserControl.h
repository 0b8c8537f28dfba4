#pragma once
// The character package's walking input: turns the "Horizontal"/"Vertical" axes (and the
// movement stick) into walking of the character relative to the camera, on the ground, stopped by
// solid colliders, with the rigid body's velocity set to match. Other logic switches it off while
// the player is not walking (riding, exercising).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
}

namespace packages {

class UserControl : public engine::Component {
  public:
    float walkSpeed = 4.0f;

    void update() override;
    void onDisable() override;
    static void reflect(engine::TypeBuilder<UserControl>& b) {
        b.field("walkSpeed", &UserControl::walkSpeed);
    }

  private:
    engine::Camera* viewCamera();
    engine::Ref<engine::Camera> camera_;
};

}  // namespace packages
