/*
 * Carries out a pause and its undoing on the objects and the component handed in, and keeps no
 * state of its own. The callers remember whether the game is paused; pausing and resuming are
 * mirror images, and leaving restores time and sound before it loads a scene.
 */
#include "game/pause/PauseSteps.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "game/ads/Ad.h"
#include "game/state/SaveSystem.h"

namespace game {

void PauseSteps::setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void PauseSteps::copyPosition(const engine::Ref<engine::SceneObject>& to,
                              const engine::Ref<engine::SceneObject>& from) {
    if (to && from) to->transform().setPosition(from->transform().position());
}

void PauseSteps::copyRotation(const engine::Ref<engine::SceneObject>& to,
                              const engine::Ref<engine::SceneObject>& from) {
    if (to && from) to->transform().setRotation(from->transform().rotation());
}

void PauseSteps::setTimeScale(const engine::Component& by, float scale) {
    by.world().time().setTimeScale(scale);
}

void PauseSteps::setVolume(const engine::Component& by, float volume) {
    by.service<engine::AudioSystem>().setListenerVolume(volume);
}

void PauseSteps::forgetReentry() {
    if (SaveSystem* save = SaveSystem::instance.get()) save->saved = false;
}

void PauseSteps::showAd() {
    if (Ad* ad = Ad::ad.get()) ad->AdGoogle();
}

bool PauseSteps::escapeReaches(const engine::Component& by,
                               const engine::Ref<engine::SceneObject>& pauseCanvas) {
    // With no modal canvas up, Escape may open the pause; once paused, the topmost modal must be
    // the pause canvas itself. If the pause canvas reference is empty, a modal on top blocks
    // Escape.
    const engine::Canvas* top = engine::CanvasOrder::topModal(by.world());
    return !top || &top->object() == pauseCanvas.get();
}

void PauseSteps::hide(const PauseObjects& objects) {
    setActive(objects.pauseCanvas, false);
    setActive(objects.pauseCamera, false);
}

void PauseSteps::pause(const engine::Component& by, const PauseObjects& objects) {
    // The main camera goes off before the pause camera comes on, and resume keeps the same order
    // the other way round, so the two do not overlap. The pose is copied from the camera already
    // switched off.
    setActive(objects.mainCamera, false);
    setTimeScale(by, 0);
    setVolume(by, 0);
    setActive(objects.pauseCanvas, true);
    setActive(objects.gameplayCanvas, false);
    setActive(objects.pauseCamera, true);
    copyPosition(objects.pauseCamera, objects.mainCamera);
    copyRotation(objects.pauseCamera, objects.mainCamera);
}

void PauseSteps::resume(const engine::Component& by, const PauseObjects& objects) {
    // Time and volume go to a fixed 1, not to what they were before the pause.
    setTimeScale(by, 1);
    setVolume(by, 1);
    setActive(objects.pauseCanvas, false);
    setActive(objects.gameplayCanvas, true);
    setActive(objects.pauseCamera, false);
    setActive(objects.mainCamera, true);
}

void PauseSteps::leaveFor(const engine::Component& by, const char* scene) {
    forgetReentry();
    // Put back before the load, so that the next scene does not start frozen and silent.
    setTimeScale(by, 1);
    setVolume(by, 1);
    load(by, scene);
}

bool PauseSteps::escapeToggles(const engine::Component& by,
                               const engine::Ref<engine::SceneObject>& pauseCanvas) {
    // The canvas is looked up only in the frame of the press.
    return by.service<engine::Input>().getKeyDown("escape") && escapeReaches(by, pauseCanvas);
}

void PauseSteps::load(const engine::Component& by, const char* scene) {
    by.service<engine::SceneManager>().load(scene);
}

}  // namespace game
