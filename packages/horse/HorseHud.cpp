/*
 * Looks for the ridden horse anew at each press, so no reference needs updating when the rider
 * changes horses.
 */
#include "packages/horse/HorseHud.h"

#include "engine/core/World.h"
#include "packages/horse/Horse.h"

namespace packages {

Horse* HorseHud::riddenHorse() const {
    for (Horse* h : world().findAll<Horse>()) {
        if (h->ridden()) return h;
    }
    return nullptr;
}

void HorseHud::Jump() {
    if (Horse* h = riddenHorse()) h->Jump();
}

void HorseHud::Dismount() {
    if (Horse* h = riddenHorse()) h->Dismount();
}

}  // namespace packages
