#pragma once
// The physics service of a run: keeps the physics world in step with the scene's colliders and
// bodies, runs it in each fixed step, and hands trigger events to the components of both sides.
// Scene changes a callback asks for (destroy, activate) cannot disturb the dispatch.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class World;

struct RaycastHit {
    float distance = 0;
    glm::vec3 point{0.0f};
    Collider* collider = nullptr;
};

class PhysicsSystem {
  public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One fixed step: moved transforms are teleported, bodies move by their velocity, events go out.
    void fixedStep();

    // Nearest collider on the mask's layers along the ray (triggers count, as the defaults say).
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      LayerMask mask, bool hitTriggers = true) const;
    // How far `collider` can move by `delta` from where its object stands now before a solid
    // collider stops it. Transforms moved since the last step are taken into the physics world
    // first, as the next step would: a frame without a fixed step would otherwise sweep from where
    // the collider stood a frame ago.
    std::optional<RaycastHit> sweep(const Collider& collider, glm::vec3 delta);

    PhysicsWorld& physicsWorld() { return world_; }

    // Called by the components as they are enabled and disabled.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);

  private:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // (trigger, other) by user value

    void syncScene();
    void writeBackBodies();
    void dispatch(const std::vector<TriggerEvent>& events);
    void notify(Collider& receiver, Collider& other, TriggerEvent::Kind kind);
    Collider* colliderOf(std::uint64_t user) const;
    static Pose poseOf(const Transform& t);
    static Rigidbody* bodyFor(const Collider& collider);

    World& scene_;
    PhysicsWorld world_;
    std::unordered_map<std::uint64_t, Ref<Collider>> colliders_;  // by user value
    std::vector<Ref<Rigidbody>> bodies_;
    // Overlaps that have had their enter and not yet their exit, to end them when a side goes.
    std::set<Pair> overlaps_;
    std::uint64_t nextUser_ = 1;
};

}  // namespace engine
