#pragma once
// A walking character's motion through solid colliders by convex sweeps: it steps up kerbs, walks
// slopes up to a limit, slides along walls, falls and lands, and keeps to the ground it walks on.

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class CharacterMotion {
  public:
    struct Settings {
        float stepHeight = 0.45f;   // the highest kerb it steps up (and down, staying on the ground)
        float maxSlopeDeg = 47.0f;  // the steepest ground it stands and walks on
        float skin = 0.02f;         // kept between its shape and what it touches
    };
    struct Result {
        glm::vec3 position{0.0f};
        bool grounded = false;
        bool hitCeiling = false;
    };

    CharacterMotion() = default;
    explicit CharacterMotion(Settings settings) : settings_(settings) {}

    // Moves `collider` (solid, on the character's object standing at `from`) by `walk` (level)
    // and `rise` (up; negative falls) and says where it ends. A grounded character steps and
    // stays on the ground; one in the air lands on walkable ground. Walking that would carry it
    // up ground too steep is refused.
    Result move(const PhysicsWorld& world, ColliderId collider, const Pose& from, glm::vec3 walk, float rise,
                bool grounded, uint32_t layerMask = kAllLayers) const;

    const Settings& settings() const { return settings_; }

  private:
    bool walkable(const glm::vec3& normal) const;
    // Whether what a downward sweep met is ground to stand on, for a character at `at` whose
    // foot may rise to `highest`.
    bool standsOn(const PhysicsWorld& world, const SweepHit& hit, glm::vec3 at, float highest,
                  uint32_t layerMask) const;
    // Level motion from `at` with slides along what it meets; returns where it ends.
    glm::vec3 slide(const PhysicsWorld& world, ColliderId collider, Pose at, glm::vec3 walk,
                    uint32_t layerMask) const;

    Settings settings_;
};

}  // namespace engine
