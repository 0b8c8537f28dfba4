#pragma once
// The rider's forward stick as a horse's gait: how far forward it is pushed picks walk, trot or
// gallop; pulled back, the horse steps backwards at a walk.

namespace packages {

enum class Gait { Stand, Back, Walk, Trot, Gallop };

struct HorseGait {
    // Stick thresholds: |stick| below kWalkFrom is standing still.
    static constexpr float kWalkFrom = 0.1f;
    static constexpr float kTrotFrom = 0.45f;
    static constexpr float kGallopFrom = 0.85f;

    static Gait fromStick(float forward);
};

}  // namespace packages
