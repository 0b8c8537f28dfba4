/*
 * Drives the same shared steps as the town's pause, but leaves without asking for an ad. Escape
 * reads `pauseEnabled` to choose between Pause and Continue, which set it after their steps.
 */
#include "game/pause/PauseScript2.h"

#include "game/pause/PauseSteps.h"

namespace game {

void PauseScript2::start() {
    PauseSteps::hide(objects());
    pauseEnabled = false;
}

void PauseScript2::update() {
    if (!PauseSteps::escapeToggles(*this, Canvas2)) return;
    if (pauseEnabled)
        Continue();
    else
        Pause();
}

void PauseScript2::Pause() {
    // The gameplay slot of objects() is empty here, so the step that would switch that canvas is
    // skipped, and likewise in Continue.
    PauseSteps::pause(*this, objects());
    pauseEnabled = true;
}

void PauseScript2::Continue() {
    PauseSteps::resume(*this, objects());
    pauseEnabled = false;
}

void PauseScript2::Menu() {
    PauseSteps::leaveFor(*this, "ToMenu");
}

void PauseScript2::NewGame() {
    PauseSteps::leaveFor(*this, "ToHome1");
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
