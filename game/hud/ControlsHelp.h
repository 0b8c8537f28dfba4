#pragma once
// The controls overlay: F1 shows and hides it, and it shows by itself at the very first start of
// the game, until the player hides it or leaves the scene (remembered in the settings).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ControlsHelp : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> overlay;

    void Show();
    void Hide();
    void Toggle();

    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ControlsHelp>& b);

  private:
    void markSeen();
};

}  // namespace game
