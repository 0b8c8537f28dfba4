#pragma once
// The physics service of a run: keeps the physics world in step with the scene's colliders and
// bodies, runs it in each fixed step, and hands trigger events to the components of both sides.
// Scene changes a callback asks for (destroy, activate) cannot disturb the dispatch. A pose,
// shape or velocity the physics world refuses (not finite, or past its limits) is logged once per
// component and left out: a body keeps its last good pose, a collider it could not place stays out
// of the world until its object is moved somewhere good.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleWorld.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;
class SceneObject;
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
    // Nearest solid collider on the mask's layers that a sphere of `radius` meets on its way from
    // `from` to `to` (distance along the way, to the sphere's centre), passing through colliders
    // that ride on the bodies in `ignore` (Rigidbody::physicsId). The world as of the last step, as
    // for raycast. A way or radius the physics world refuses, or an empty mask, hits nothing.
    std::optional<RaycastHit> sphereSweep(glm::vec3 from, glm::vec3 to, float radius, LayerMask mask,
                                          std::span<const BodyId> ignore = {}) const;
    // How far `collider` can move by `delta` from where its object stands now before a solid
    // collider stops it. Transforms moved since the last step are taken into the physics world
    // first, as the next step would: a frame without a fixed step would otherwise sweep from where
    // the collider stood a frame ago.
    std::optional<RaycastHit> sweep(const Collider& collider, glm::vec3 delta);

    PhysicsWorld& physicsWorld() { return world_; }
    // The collider component that a handle of the physics world stands for, while it is there.
    Collider* collider(ColliderId id) const;
    // The raycast vehicles, stepped at the start of each fixed step.
    VehicleWorld& vehicles() { return vehicles_; }
    // The physics world with every transform moved since the last step taken in, as sweep does,
    // for queries of its own (a character's motion).
    const PhysicsWorld& queryWorld() {
        syncScene();
        return world_;
    }

    // Called by the components as they are enabled and disabled.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);

  private:
    void syncScene();
    // The bodies' kinematic flags and velocities, which only a step reads.
    void sendBodyStates();
    void writeBackBodies();
    void dispatch(const std::vector<TriggerEvent>& events);
    // The exits owed when a collider goes in the middle of a dispatch: those of the world, less
    // pairs whose enter is still ahead in the batch, plus exits still ahead (they will be skipped).
    void settleWithBatch(std::vector<TriggerEvent>& exits, std::uint64_t user) const;
    void notify(Collider& receiver, Collider& other, TriggerEvent::Kind kind);
    // Runs a call into the physics world; a refusal is logged once for `owner` and returns false.
    template <class Call>
    bool accepted(Component& owner, bool& logged, Call&& call);
    void logHeldBodies();
    Collider* colliderOf(std::uint64_t user) const;
    static Pose poseOf(const Transform& t);
    // The body a collider rides on: its object's, or the nearest one's up the tree.
    static Rigidbody* bodyFor(const Collider& collider);
    // f(collider) for each collider in the world on `top` or an object below it.
    template <class F>
    static void forEachColliderBelow(const SceneObject& top, F&& f);

    World& scene_;
    PhysicsWorld world_;
    VehicleWorld vehicles_{world_};
    std::unordered_map<std::uint64_t, Ref<Collider>> colliders_;  // by user value
    std::vector<Ref<Rigidbody>> bodies_;
    // The last sync's movers (bodies whose move still stands, with where they started), and the
    // number of syncs so far.
    std::vector<std::pair<Rigidbody*, Pose>> movers_;
    std::uint64_t syncCount_ = 0;
    // The step's events while they are handed out, and the index of the next one.
    const std::vector<TriggerEvent>* batch_ = nullptr;
    std::size_t next_ = 0;
    std::uint64_t nextUser_ = 1;
};

}  // namespace engine
