#pragma once
// The physics world: colliders and rigid bodies by id, trigger events per fixed step, ray casts, sweeps
// and overlap queries, on Bullet's collision world.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Rules of the trigger events (one event per pair of colliders, see TriggerEvent):
// - A pair counts when at least one of the two is a trigger and at least one rides on a rigid
//   body (kinematic or not), and they are not on the same body. Other pairs raise nothing.
// - Enter in the step an overlap begins, Stay in every later step while it lasts, Exit in the
//   step it ends. A body that its velocity carries through a trigger within one step, touching
//   it at neither end, gets Enter and Exit in that step (its motion is swept). setPose is a
//   teleport: nothing between the old and the new place is seen.
// - moveTo is continuous motion, as a character or vehicle moves: the next step carries the body
//   from its pose to the move's and sweeps its colliders on the way like velocity motion (in
//   place of that step's velocity motion, kinematic or not). The sweep follows the translation;
//   a turn is taken at the end. Of a move and a setPose given between two steps the later wins:
//   a setPose after a move drops it (a teleport), a move after a setPose starts from the new place.
// - remove and setEnabled(false) end the collider's overlaps at once and return their exits
//   (sorted as below); no step repeats them. A re-enabled collider starts fresh: an overlap it is
//   in gives Enter. The world is the one record of which pairs overlap.
// - Changes between steps (add, setPose, setShape, setTrigger, setBody) are judged at the next step.
// - A step's events come in this order, each group sorted by trigger id, then other id: exits of
//   overlaps that existed before the step, enters, stays, then the exits of overlaps that began
//   and ended within the step.
// Limits: every coordinate of a position, a scale and a collider's bounds lies within
// +-kMaxCoordinate (1e6). Bullet's broad phase corrupts memory on bounds far past that (3e38,
// say), so nothing outside it reaches Bullet: such a pose or shape is refused, and a body whose
// velocity would carry a collider past it stays where it is (see held()).
// Handles that name no live collider or body make every call but contains() throw
// std::invalid_argument (remove included); so do bad shapes, non-finite poses and velocities,
// poses and shapes past the limits, and layers outside 0 to 31. A refused call changes nothing.
// Main thread only.
class PhysicsWorld {
  public:
    static constexpr float kMaxCoordinate = 1.0e6f;

    PhysicsWorld();
    ~PhysicsWorld();
    // A moved-from world may only be destroyed or assigned to.
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    BodyId addBody(const BodyDesc& desc, const Pose& pose);
    // Its colliders stay, as static colliders (their pairs that no longer count end at the next step).
    void removeBody(BodyId body);
    bool contains(BodyId body) const;
    // A teleport of the body; its colliders keep their offsets from it.
    void setPose(BodyId body, const Pose& pose);
    // A continuous move (see the rules): the next step carries the body from where it is to `pose`.
    // Checked as setPose is; a later move before the step replaces it, a later setPose drops it.
    void moveTo(BodyId body, const Pose& pose);
    // Where a move given since the last step is to carry the body, if one is.
    std::optional<Pose> moveTarget(BodyId body) const;
    // Where the body is; moves with its velocity in each step.
    Pose pose(BodyId body) const;
    void setVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 velocity(BodyId body) const;
    void setKinematic(BodyId body, bool kinematic);
    bool kinematic(BodyId body) const;

    ColliderId add(const ColliderDesc& desc, const Pose& pose);
    // Returns the exits of the overlaps the collider was in.
    std::vector<TriggerEvent> remove(ColliderId collider);
    bool contains(ColliderId collider) const;
    // Disabling returns the exits of the overlaps the collider was in; enabling returns none.
    std::vector<TriggerEvent> setEnabled(ColliderId collider, bool enabled);
    // A teleport; for a collider on a body this also sets its offset from the body.
    void setPose(ColliderId collider, const Pose& pose);
    // Where the collider is; follows its body's motion.
    Pose pose(ColliderId collider) const;
    void setShape(ColliderId collider, const ColliderShape& shape);
    void setTrigger(ColliderId collider, bool isTrigger);
    void setLayer(ColliderId collider, int layer);
    // Moves the collider onto a body (it keeps its world pose), or off any body with BodyId{}.
    void setBody(ColliderId collider, BodyId body);
    // The collider's current definition (shape, trigger flag, layer, body, enabled, user).
    ColliderDesc desc(ColliderId collider) const;
    std::size_t colliderCount() const;

    // One fixed step: bodies make their moves or move by velocity * dt (no gravity, no collision
    // response), then the overlaps are judged. The events stay valid until the next call.
    const std::vector<TriggerEvent>& step(float dt = GameTime::kFixedStep);
    // The bodies the last step kept in place because their motion would have carried one of
    // their colliders past kMaxCoordinate; they stay held while their velocity would do so.
    const std::vector<BodyId>& held() const;

    // Nearest collider on the layers in `layerMask` along the ray, triggers included when
    // `hitTriggers`. `direction` need not be unit length; a zero one hits nothing. A collider
    // that holds the origin is not hit. `maxDistance` is capped at kMaxRayDistance.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;
    // First solid (non-trigger) collider on the layers in `layerMask` that the collider's shape
    // meets when moved by `delta` from where it is; distance is along `delta`. It ignores itself
    // and the colliders on its own body. One it already overlaps is hit at distance 0 when the
    // motion goes further into it, and not at all when the motion leads out of it.
    std::optional<SweepHit> sweep(ColliderId collider, glm::vec3 delta,
                                  uint32_t layerMask = kAllLayers) const;
    // As sweep, with the collider's object standing at `from` (position and rotation; the shape
    // keeps its scale) in place of where it is. A character tries its moves with this.
    std::optional<SweepHit> sweepFrom(ColliderId collider, const Pose& from, glm::vec3 delta,
                                      uint32_t layerMask = kAllLayers) const;
    // First solid collider on the layers in `layerMask` that a sphere of `radius` (> 0) meets when
    // moved by `delta` from `from`; distance is along `delta`, to the sphere's centre. Colliders
    // riding on the bodies in `ignore` are passed through. One the sphere already overlaps at
    // `from` is hit at distance 0 when the motion goes further into it, and not at all when it
    // leads out of it. A camera keeps out of walls with this.
    std::optional<SweepHit> sweepSphere(glm::vec3 from, glm::vec3 delta, float radius,
                                        uint32_t layerMask = kAllLayers,
                                        std::span<const BodyId> ignore = {}) const;
    // Every enabled collider on the layers in `layerMask` that overlaps the shape at the pose,
    // triggers included when `hitTriggers`, sorted by id.
    std::vector<ColliderId> overlap(const ColliderShape& shape, const Pose& pose,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;

    static constexpr float kMaxRayDistance = 1.0e6f;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
