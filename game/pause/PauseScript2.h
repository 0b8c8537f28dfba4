#pragma once
// The levels' pause: as the town's, but no gameplay canvas is switched (the modal pause canvas
// hides the HUD beneath it), no ad is shown on the way out, and `Ad` does nothing. Escape pauses and
// continues while nothing is shown over the pause canvas.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pause/PauseSteps.h"

namespace game {

class PauseScript2 : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Canvas2;  // the pause canvas
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> PauseCamera;

    void Pause();
    void Continue();
    void Menu();
    void NewGame();
    void Ad() {}

    bool paused() const { return pauseEnabled; }

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<PauseScript2>& b);

  private:
    PauseObjects objects() const { return {Canvas2, {}, MainCamera, PauseCamera}; }

    bool pauseEnabled = false;
};

}  // namespace game
