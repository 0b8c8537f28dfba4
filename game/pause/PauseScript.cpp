/*
 * Turns Escape and the canvas buttons into the shared pause steps, with `pauseEnabled` deciding
 * which way the next Escape goes. Pause and Continue run their steps first and then set the flag,
 * for button and key alike, so the two ways in cannot disagree. Leaving does not touch the flag.
 */
#include "game/pause/PauseScript.h"

#include "game/ads/Ad.h"
#include "game/pause/PauseSteps.h"

namespace game {

void PauseScript::start() {
    PauseSteps::hide(objects());
    pauseEnabled = false;
}

void PauseScript::update() {
    if (!PauseSteps::escapeToggles(*this, Canvas2)) return;
    if (pauseEnabled)
        Continue();
    else
        Pause();
}

void PauseScript::Pause() {
    PauseSteps::pause(*this, objects());
    pauseEnabled = true;
}

void PauseScript::Continue() {
    PauseSteps::resume(*this, objects());
    pauseEnabled = false;
}

void PauseScript::Menu() {
    PauseSteps::showAd();
    PauseSteps::leaveFor(*this, "ToMenu");
}

void PauseScript::NewGame() {
    PauseSteps::showAd();
    PauseSteps::leaveFor(*this, "ToHome1");
}

void PauseScript::Ads() {
    // The ad component is reached through a static reference; when that is empty the press does
    // nothing.
    if (Ad* ad = Ad::ad.get()) ad->Ad_OnlyOrvane();
}

void PauseScript::reflect(engine::TypeBuilder<PauseScript>& b) {
    b.field("Canvas1", &PauseScript::Canvas1)
        .field("Canvas2", &PauseScript::Canvas2)
        .field("MainCamera", &PauseScript::MainCamera)
        .field("PauseCamera", &PauseScript::PauseCamera)
        .method("Pause", &PauseScript::Pause)
        .method("Continue", &PauseScript::Continue)
        .method("Menu", &PauseScript::Menu)
        .method("NewGame", &PauseScript::NewGame)
        .method("Ads", &PauseScript::Ads);
}

}  // namespace game
