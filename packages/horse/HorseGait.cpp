/*
 * Checks thresholds in ascending order, so a value exactly on one takes the faster gait: 0.45 is
 * Trot.
 */
#include "packages/horse/HorseGait.h"

namespace packages {

Gait HorseGait::fromStick(float forward) {
    if (forward <= -kWalkFrom) return Gait::Back;
    if (forward < kWalkFrom) return Gait::Stand;
    if (forward < kTrotFrom) return Gait::Walk;
    if (forward < kGallopFrom) return Gait::Trot;
    return Gait::Gallop;
}

}  // namespace packages
