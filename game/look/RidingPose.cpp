/*
 * Registers the riding angles and the standing flag by name with the type builder; the values
 * themselves are read by the rider's figure.
 */
#include "game/look/RidingPose.h"

namespace game {

void RidingPose::reflect(engine::TypeBuilder<RidingPose>& b) {
    b.field("hip", &RidingPose::hip)
        .field("knee", &RidingPose::knee)
        .field("legSpread", &RidingPose::legSpread)
        .field("legTurn", &RidingPose::legTurn)
        .field("lean", &RidingPose::lean)
        .field("shoulder", &RidingPose::shoulder)
        .field("elbow", &RidingPose::elbow)
        .field("standing", &RidingPose::standing);
}

}  // namespace game
