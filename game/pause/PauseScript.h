#pragma once
// The town's pause: Escape or the pause button freezes time, silences every sound, hides the
// gameplay canvas and shows the pause canvas through a pause camera put where the gameplay camera
// was; the pause canvas's buttons resume, leave for the menu or a new game (after an ad), or ask
// for the second network's video. Escape pauses and continues while nothing is shown over the pause
// canvas: the settings take it for themselves, and on the loss screen it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pause/PauseSteps.h"

namespace game {

class PauseScript : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Canvas1;  // the gameplay canvas
    engine::Ref<engine::SceneObject> Canvas2;  // the pause canvas
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> PauseCamera;

    void Pause();
    void Continue();
    void Menu();
    void NewGame();
    void Ads();

    bool paused() const { return pauseEnabled; }

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<PauseScript>& b);

  private:
    PauseObjects objects() const { return {Canvas2, Canvas1, MainCamera, PauseCamera}; }

    bool pauseEnabled = false;
};

}  // namespace game
