#include "game/pause/PauseScript2.h"

#include "engine/input/Input.h"
#include "game/pause/PauseSteps.h"

namespace game {

void PauseScript2::start() {
    PauseSteps::setActive(Canvas2, false);
    PauseSteps::setActive(PauseCamera, false);
    pauseEnabled = false;
}

void PauseScript2::update() {
    if (!service<engine::Input>().getKeyDown("escape") || !PauseSteps::escapeReaches(*this, Canvas2)) return;
    if (pauseEnabled)
        Continue();
    else
        Pause();
}

void PauseScript2::Pause() {
    PauseSteps::setActive(MainCamera, false);
    PauseSteps::setTimeScale(*this, 0);
    PauseSteps::setVolume(*this, 0);
    PauseSteps::setActive(Canvas2, true);
    pauseEnabled = true;
    PauseSteps::setActive(PauseCamera, true);
    PauseSteps::copyPosition(PauseCamera, MainCamera);
    PauseSteps::copyRotation(PauseCamera, MainCamera);
}

void PauseScript2::Continue() {
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::setActive(Canvas2, false);
    pauseEnabled = false;
    PauseSteps::setActive(PauseCamera, false);
    PauseSteps::setActive(MainCamera, true);
}

void PauseScript2::Menu() {
    PauseSteps::forgetReentry();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::load(*this, "ToMenu");
}

void PauseScript2::NewGame() {
    PauseSteps::forgetReentry();
    PauseSteps::setTimeScale(*this, 1);
    PauseSteps::setVolume(*this, 1);
    PauseSteps::load(*this, "ToHome1");
}

void PauseScript2::reflect(engine::TypeBuilder<PauseScript2>& b) {
    b.field("Canvas2", &PauseScript2::Canvas2)
        .field("MainCamera", &PauseScript2::MainCamera)
        .field("PauseCamera", &PauseScript2::PauseCamera)
        .method("Pause", &PauseScript2::Pause)
        .method("Continue", &PauseScript2::Continue)
        .method("Menu", &PauseScript2::Menu)
        .method("NewGame", &PauseScript2::NewGame)
        .method("Ad", &PauseScript2::Ad);
}

}  // namespace game
