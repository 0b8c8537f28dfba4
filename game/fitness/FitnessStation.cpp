/*
 * Shared base of the gym stations: the trigger volume shows and hides the start button, and the
 * helpers let derived stations switch the player's animation and walking input.
 */
#include "game/fitness/FitnessStation.h"

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "packages/character/UserControl.h"

namespace game {

void FitnessStation::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("Player")) show(button1, true);
}

void FitnessStation::onTriggerExit(engine::Collider& /*other*/) {
    show(button1, false);
}

void FitnessStation::show(const engine::Ref<engine::SceneObject>& button, bool shown) {
    // An unset button is skipped, so a station may go without one.
    if (button) button->setActive(shown);
}

void FitnessStation::setExercise(const char* parameter, bool on) {
    if (!player) return;
    // A player without an animator is left as it is.
    if (auto* animator = player->getComponent<engine::Animator>()) animator->setBool(parameter, on);
}

void FitnessStation::setWalking(bool on) {
    if (!player) return;
    if (auto* walking = player->getComponent<packages::UserControl>()) walking->setEnabled(on);
}

}  // namespace game
