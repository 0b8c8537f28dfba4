#pragma once
// How a person rides this vehicle or horse: the angles of the seated legs and arms (the legs
// astride a horse's flanks, the knees round a motorbike's tank), or standing, as at a boat's
// wheel. The rider's figure reads it from what carries it; without one it sits as in a chair.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class RidingPose : public engine::Component {
  public:
    // As in a chair: how a rider sits where what carries it has no RidingPose.
    struct Chair {
        static constexpr float hip = 80, knee = 85, legSpread = 10, legTurn = 0, lean = 12, shoulder = 45,
                               elbow = 25;
    };
    // Degrees, as PersonFigure's pose takes them: the thighs forward from hanging, the shins back
    // from the thighs, the legs out to the sides (about the forward axis) and turned out (about
    // the vertical), the torso's lean, the upper arms forward and the forearms bent.
    float hip = Chair::hip;
    float knee = Chair::knee;
    float legSpread = Chair::legSpread;
    float legTurn = Chair::legTurn;
    float lean = Chair::lean;
    float shoulder = Chair::shoulder;
    float elbow = Chair::elbow;
    bool standing = false;  // the rider stands, at rest

    static void reflect(engine::TypeBuilder<RidingPose>& b);
};

}  // namespace game
