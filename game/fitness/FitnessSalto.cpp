/*
 * Sets an animator flag on the press and clears it from a coroutine.
 */
#include "game/fitness/FitnessSalto.h"

namespace game {

namespace {
constexpr const char* kParameter = "Salto";
}

void FitnessSalto::start() {
    show(button1, false);
}

void FitnessSalto::Salto() {
    setExercise(kParameter, true);
    startRoutine(Stop());
}

engine::Routine FitnessSalto::Stop() {
    // Presses at 0 s and 2 s clear the flag at 3 s and again at 5 s.
    co_await engine::WaitForSeconds{kDuration};
    setExercise(kParameter, false);
}

}  // namespace game
