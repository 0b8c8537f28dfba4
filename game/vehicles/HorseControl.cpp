#include "game/vehicles/HorseControl.h"

#include "engine/physics/Collider.h"

namespace game {

void HorseControl::start() {
    if (sit) sit->setActive(false);
}

// Enter and exit are not counted: the last one of either wins, whoever else is still inside.
void HorseControl::onTriggerEnter(engine::Collider& other) {
    if (sit && other.object().compareTag("Player")) sit->setActive(true);
}

void HorseControl::onTriggerExit(engine::Collider& other) {
    if (sit && other.object().compareTag("Player")) sit->setActive(false);
}

}  // namespace game
