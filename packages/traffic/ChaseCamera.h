#pragma once
// The vehicle package's chase camera, on the gameplay camera's object: while the player drives a
// vehicle (a car, the motorbike, the ship) it has the camera, behind the vehicle and above it,
// looking along its heading; the framing comes from the vehicle's size, so a long boat is seen from
// further back and higher up than a motorbike. It swings round behind the vehicle as it turns,
// starting from wherever the camera was when the player got in, and keeps out of what stands
// between the vehicle and itself. While nobody drives it leaves the camera alone (inCharge()), and
// whoever else steers the camera takes it back.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CameraSweep.h"
#include "engine/physics/PhysicsTypes.h"

namespace packages {

class ChaseCamera : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> driver;          // the player, whose boarding says what is driven
    engine::LayerMask sweepMask{engine::kAllLayers};  // what the camera keeps out of
    float sweepRadius = engine::CameraSweep::kDefaultRadius;
    float turnTime = 0.35f;  // time constant of the swing round behind the vehicle, seconds

    // Where the camera stands for a vehicle of a size, from the middle of the vehicle's bounds:
    // `behind` along its heading and `above` its base, looking at the point `look` above its base.
    struct Framing {
        float behind = 0;
        float above = 0;
        float look = 0;
        float middle = 0;  // the bounds' middle along the heading, from the vehicle's origin
    };
    // For a vehicle `length` long along its heading whose highest point stands `top` above its
    // origin.
    static Framing framingFor(float length, float top);
    // The framing of a vehicle from its own frame's bounds: the length of its solid colliders (a
    // car's when it has none), the top of those and of its drawn shapes (a funnel, a cabin).
    static Framing framingOf(const engine::SceneObject& vehicle);

    // The vehicle it frames this frame: the driver sits in it.
    engine::SceneObject* driven() const;
    bool inCharge() const { return driven() != nullptr; }
    const Framing& framing() const { return framing_; }

    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<ChaseCamera>& b);

  private:
    void takeOver(engine::SceneObject& vehicle);

    engine::Ref<engine::SceneObject> framed_;  // the vehicle taken over, while driven
    Framing framing_;
    // Eased towards the framing: the yaw the camera looks along (degrees), how far behind and
    // how high above.
    float yaw_ = 0;
    float behind_ = 0;
    float above_ = 0;
    engine::CameraSweep sweep_;
};

}  // namespace packages
