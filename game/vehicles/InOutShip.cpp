#include "game/vehicles/InOutShip.h"

#include "engine/physics/Collider.h"

namespace game {

void InOutShip::start() {
    if (GetIn) GetIn->setActive(false);
}

// Not counted: the first of two boarding points to leave hides the control.
void InOutShip::onTriggerEnter(engine::Collider& other) {
    if (GetIn && other.object().compareTag("HandleTrigger2")) GetIn->setActive(true);
}

void InOutShip::onTriggerExit(engine::Collider& other) {
    if (GetIn && other.object().compareTag("HandleTrigger2")) GetIn->setActive(false);
}

}  // namespace game
