/*
 * Counts the time a "Target" object spends in the zone and ends the game when it runs too long.
 * The trigger callbacks only set bul and the warning, and update does the counting and the loss.
 */
#include "game/pause/Wasted.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/pause/PauseSteps.h"

namespace game {

void Wasted::start() {
    PauseSteps::setActive(losspanel, false);
    PauseSteps::setActive(slider, false);
}

void Wasted::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Target")) return;
    service<engine::Log>().info("Mta");
    bul = 1;
    PauseSteps::setActive(slider, true);
}

void Wasted::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag("Target")) return;
    service<engine::Log>().info("Hela");
    bul = 0;
    PauseSteps::setActive(slider, false);
}

void Wasted::update() {
    // Leaving discards the count: after 11 s inside and an update outside, the next entry begins
    // again from 0.
    if (bul != 1) {
        time = 0;
        return;
    }
    time += world().time().deltaTime();
    // With steps of 0.5 s, the 24th reaches exactly 12.0 and does not lose; the 25th gives 12.5
    // and does.
    if (!(time > kLimit)) return;
    PauseSteps::showAd();
    // bul stays 1, so without this reset the next update would be over the limit again and repeat
    // the loss, ad included.
    time = 0;
    PauseSteps::setActive(Audio, false);
    PauseSteps::setActive(Panels, false);
    PauseSteps::setActive(losspanel, true);
    PauseSteps::setActive(slider, false);
    PauseSteps::setTimeScale(*this, 0);
}

void Wasted::NewGame() {
    PauseSteps::showAd();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::load(*this, "ToHome1");
    PauseSteps::forgetReentry();
}

void Wasted::Menu() {
    PauseSteps::showAd();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::load(*this, "ToMenu");
    PauseSteps::forgetReentry();
}

void Wasted::reflect(engine::TypeBuilder<Wasted>& b) {
    b.field("losspanel", &Wasted::losspanel)
        .field("time", &Wasted::time)
        .field("bul", &Wasted::bul)
        .field("slider", &Wasted::slider)
        .field("Audio", &Wasted::Audio)
        .field("Panels", &Wasted::Panels)
        .method("NewGame", &Wasted::NewGame)
        .method("Menu", &Wasted::Menu);
}

}  // namespace game
