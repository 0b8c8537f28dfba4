#pragma once
// Switches the orbit camera between the walking view and the riding view, with the controls that
// go with each, from whether the player's walking controls are enabled; decided every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/view/OrbitCamera.h"

namespace game {

class ChangeCamera : public engine::Component {
  public:
    engine::Ref<PlayerCamera> cam;
    engine::Ref<engine::SceneObject> jump;
    engine::Ref<engine::SceneObject> horsepanel;
    engine::Ref<engine::SceneObject> Player;

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<ChangeCamera>& b) {
        b.field("jump", &ChangeCamera::jump)
            .field("horsepanel", &ChangeCamera::horsepanel)
            .field("Player", &ChangeCamera::Player);
    }

  private:
    void Change1();  // riding
    void Change2();  // walking
};

}  // namespace game
