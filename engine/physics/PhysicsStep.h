#pragma once
// One fixed step of the physics world: bodies move, the broad phase finds the pairs whose bounds
// meet, the narrow phase judges those with a side that changed, and the tracker turns that into events.

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

class PhysicsStep {
  public:
    explicit PhysicsStep(PhysicsState& state) : s_(state) {}

    // Runs one step of `dt` seconds (finite, >= 0). The events stay valid until the next run.
    const std::vector<TriggerEvent>& run(float dt);
    // Bodies that the last run kept where they were, since their motion would have carried a
    // collider past kMaxCoordinate.
    const std::vector<BodyId>& held() const { return held_; }

  private:
    void moveBodies(float dt);
    void makeMove(BodySlot& b);
    bool motionFits(const BodySlot& b, const glm::vec3& d) const;
    void keepRestingTreeBalanced();
    void updateBounds(uint64_t step);
    void judge(const btBroadphasePair& pair);
    static bool touchedOnTheWay(const ColliderSlot& a, const ColliderSlot& b);

    PhysicsState& s_;
    // Colliders whose broad-phase bounds still cover the previous step's motion.
    std::vector<uint32_t> sweptBounds_;
    std::vector<BodyId> held_;
    int restingLeavesAtRebuild_ = 0;
};

}  // namespace engine
