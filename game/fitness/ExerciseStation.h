#pragma once
// A station that holds the player on its spot for an exercise until the stop button: the
// treadmills (running, walking) and the punch bag (boxing). They differ only in the Exercise
// they are made with.

#include <glm/vec3.hpp>

#include "game/fitness/FitnessStation.h"

namespace game {

struct Exercise {
    const char* parameter;  // the animator bool
    const char* start;      // the name the start button calls
    glm::vec3 spot;         // where the player exercises, in gym coordinates
    float yaw;              // the heading there, in degrees
    bool holdsStill;        // walking input off while exercising
};

inline constexpr Exercise kRunning{"Run", "run", {2.427f, 0.2616f, 35.0f}, -180.0f, true};
inline constexpr Exercise kWalking{"Walk", "walk", {-5.43f, 0.2616f, 35.0f}, -180.0f, true};
// The boxer may step about the bag: walking stays on.
inline constexpr Exercise kBoxing{"Box", "box", {-2.81f, 0.123f, 7.535f}, 180.0f, false};

// The shared steps; the class template supplies the exercise.
class ExerciseStationBase : public FitnessStation {
  public:
    engine::Ref<engine::SceneObject> button2;  // the stop button

    void start() override;

  protected:
    void beginExercise(const Exercise& e);
    void endExercise(const Exercise& e);

    template <class T>
    static void reflectExercise(engine::TypeBuilder<T>& b, const Exercise& e) {
        reflectStation(b);
        b.field("button2", &ExerciseStationBase::button2)
            .method(e.start, &T::exercise)
            .method("stop", &T::stop);
    }
};

template <const Exercise& E>
class ExerciseStation : public ExerciseStationBase {
  public:
    static constexpr const Exercise& kExercise = E;

    void exercise() { beginExercise(E); }
    void stop() { endExercise(E); }

    static void reflect(engine::TypeBuilder<ExerciseStation>& b) { reflectExercise(b, E); }
};

using FitnessRun = ExerciseStation<kRunning>;
using FitnessWalk = ExerciseStation<kWalking>;
using FitnessBox = ExerciseStation<kBoxing>;

}  // namespace game
