#include "game/fitness/ExerciseStation.h"

#include "engine/core/Euler.h"
#include "engine/core/SceneObject.h"

namespace game {

void ExerciseStationBase::start() {
    show(button1, false);
    show(button2, false);
}

void ExerciseStationBase::beginExercise(const Exercise& e) {
    setExercise(e.parameter, true);
    if (player) {
        player->transform().setPosition(e.spot);
        player->transform().setRotation(engine::Euler::toQuat({0, e.yaw, 0}));
    }
    show(button2, true);
    show(button1, false);
    if (e.holdsStill) setWalking(false);
}

// The player stays on the spot; only walking in again offers the start button.
void ExerciseStationBase::endExercise(const Exercise& e) {
    setExercise(e.parameter, false);
    show(button2, false);
    if (e.holdsStill) setWalking(true);
}

}  // namespace game
