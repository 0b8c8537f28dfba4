#pragma once
// The steps the pause components are made of: switching an object, placing the pause camera where
// the gameplay camera is, and setting the two global settings that a pause changes. A reference the
// scene left empty is skipped, so that the other steps still run.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Component;
}

namespace game {

// The objects a pause switches; a pause with no gameplay canvas of its own leaves that one empty.
struct PauseObjects {
    engine::Ref<engine::SceneObject> pauseCanvas;
    engine::Ref<engine::SceneObject> gameplayCanvas;
    engine::Ref<engine::SceneObject> mainCamera;
    engine::Ref<engine::SceneObject> pauseCamera;
};

class PauseSteps {
  public:
    // The whole of a pause component's start, pause, continue and way out, in the order the
    // objects are switched.
    static void hide(const PauseObjects& objects);
    static void pause(const engine::Component& by, const PauseObjects& objects);
    static void resume(const engine::Component& by, const PauseObjects& objects);
    // Time and sound back, the re-entry point forgotten, and `scene` loaded.
    static void leaveFor(const engine::Component& by, const char* scene);
    // Escape pressed this frame, and it reaches the pause (see escapeReaches).
    static bool escapeToggles(const engine::Component& by,
                              const engine::Ref<engine::SceneObject>& pauseCanvas);

    static void setActive(const engine::Ref<engine::SceneObject>& object, bool active);
    static void copyPosition(const engine::Ref<engine::SceneObject>& to,
                             const engine::Ref<engine::SceneObject>& from);
    static void copyRotation(const engine::Ref<engine::SceneObject>& to,
                             const engine::Ref<engine::SceneObject>& from);
    static void setTimeScale(const engine::Component& by, float scale);
    static void setVolume(const engine::Component& by, float volume);
    // Clears the save system's `saved` flag, so that the next town does not put the player back
    // at the last re-entry point.
    static void forgetReentry();
    // Asks the ad service for an interstitial, when there is one.
    static void showAd();
    static void load(const engine::Component& by, const char* scene);
    // Whether Escape reaches the pause: nothing that hides the game is shown over its pause canvas
    // (the settings take Escape for themselves; on the loss screen it does nothing).
    static bool escapeReaches(const engine::Component& by,
                              const engine::Ref<engine::SceneObject>& pauseCanvas);
};

}  // namespace game
