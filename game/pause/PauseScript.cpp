#include "game/pause/PauseScript.h"

#include "engine/input/Input.h"
#include "game/ads/Ad.h"
#include "game/pause/PauseSteps.h"

namespace game {

void PauseScript::start() {
    PauseSteps::setActive(Canvas2, false);
    PauseSteps::setActive(PauseCamera, false);
    pauseEnabled = false;
}

void PauseScript::update() {
    if (!service<engine::Input>().getKeyDown("escape") || !PauseSteps::escapeReaches(*this, Canvas2)) return;
    if (pauseEnabled)
        Continue();
    else
        Pause();
}

void PauseScript::Pause() {
    PauseSteps::setActive(MainCamera, false);
    PauseSteps::setTimeScale(*this, 0);
    PauseSteps::setVolume(*this, 0);
    PauseSteps::setActive(Canvas2, true);
    PauseSteps::setActive(Canvas1, false);
    pauseEnabled = true;
    PauseSteps::setActive(PauseCamera, true);
    PauseSteps::copyPosition(PauseCamera, MainCamera);
    PauseSteps::copyRotation(PauseCamera, MainCamera);
}

void PauseScript::Continue() {
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::setActive(Canvas2, false);
    PauseSteps::setActive(Canvas1, true);
    pauseEnabled = false;
    PauseSteps::setActive(PauseCamera, false);
    PauseSteps::setActive(MainCamera, true);
}

void PauseScript::Menu() {
    PauseSteps::showAd();
    PauseSteps::forgetReentry();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::load(*this, "ToMenu");
}

void PauseScript::NewGame() {
    PauseSteps::showAd();
    PauseSteps::forgetReentry();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::load(*this, "ToHome1");
}

void PauseScript::Ads() {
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
