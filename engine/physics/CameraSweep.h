#pragma once
// Keeps a camera out of what stands between it and the point it looks from (its pivot): a sphere of
// the camera's size is swept from the pivot to where the camera is to stand, and the camera comes
// forward at once to where the sphere first meets a solid collider; when the way clears again it
// eases back out, so that a post or a passer-by makes no sudden jump of the view.

#include <span>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;

class CameraSweep {
  public:
    // Half the diagonal of a 0.3 near plane at 60 degrees on a wide screen: the near plane stays
    // out of a wall the sphere touches.
    static constexpr float kDefaultRadius = 0.25f;
    // Time constant of the way back out, in seconds of game time.
    static constexpr float kEaseOutTime = 0.3f;

    // Where the camera stands this frame when it would stand at `wanted`: on the line from `pivot`
    // to `wanted`, short of it by what the sweep and the easing leave. Colliders riding on the
    // bodies in `ignore` (the player, what the player rides) are looked through. `dt` is the
    // frame's game time; at 0 the camera is only ever brought forward, never eased out.
    glm::vec3 place(const PhysicsSystem& physics, glm::vec3 pivot, glm::vec3 wanted, float radius,
                    LayerMask mask, std::span<const BodyId> ignore, float dt);
    // Whether the last place kept the camera short of where it wanted to stand, and by how much.
    bool held() const { return !clear_; }
    float pull() const { return pull_; }
    // Forgets what stood in the way: the next place starts clear.
    void reset() {
        clear_ = true;
        pull_ = 0;
    }

  private:
    // Clear: the camera stands where it wants, following its arm however that changes. Held: it
    // stands `reach_` from the pivot, eased out towards what the way allows.
    bool clear_ = true;
    float reach_ = 0;
    float pull_ = 0;
};

}  // namespace engine
