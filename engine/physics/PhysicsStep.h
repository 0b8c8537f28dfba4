#pragma once
// One fixed step of the physics world: bodies move, the pairs with a side that changed and bounds
// that meet are found (a trigger's against everything, any other's against the triggers), the
// narrow phase judges them, and the tracker turns that into events.

#include <cstdint>
#include <utility>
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
    void keepTreesBalanced();
    void updateBounds(uint64_t step);
    // The pairs that may raise events, each once, the one first that Bullet made first.
    void findPairs();
    void judge(uint32_t ia, uint32_t ib);
    static bool touchedOnTheWay(const ColliderSlot& a, const ColliderSlot& b);

    PhysicsState& s_;
    // Colliders whose broad-phase bounds still cover the previous step's motion.
    std::vector<uint32_t> sweptBounds_;
    std::vector<BodyId> held_;
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;
    // The leaves each of the broad phase's two trees and the tree of triggers held when it was
    // last built anew.
    int leavesAtRebuild_[3] = {0, 0, 0};
};

}  // namespace engine
