#pragma once
// The questions the physics world answers between steps: ray casts, sweeps and overlap tests.

#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

// The rules of each query are in PhysicsWorld.h; inputs arrive checked.
class PhysicsQueries {
  public:
    explicit PhysicsQueries(PhysicsState& state) : s_(state) {}

    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  uint32_t layerMask, bool hitTriggers) const;
    std::optional<SweepHit> sweep(ColliderId collider, glm::vec3 delta, uint32_t layerMask) const;
    std::optional<SweepHit> sweepFrom(ColliderId collider, const Pose& from, glm::vec3 delta,
                                      uint32_t layerMask) const;
    std::optional<SweepHit> sweepSphere(glm::vec3 from, glm::vec3 delta, float radius, uint32_t layerMask,
                                        std::span<const BodyId> ignore) const;
    std::vector<ColliderId> overlap(const ColliderShape& shape, const Pose& pose, uint32_t layerMask,
                                    bool hitTriggers) const;

  private:
    std::optional<SweepHit> sweepShape(ColliderId collider, const btTransform& from, glm::vec3 delta,
                                       uint32_t layerMask) const;
    PhysicsState& s_;
};

}  // namespace engine
