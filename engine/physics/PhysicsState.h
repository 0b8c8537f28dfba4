#pragma once
// What the physics world holds (its colliders, bodies and Bullet's collision world) and the edits
// that keep Bullet in line with them; PhysicsWorld, PhysicsStep and PhysicsQueries work on it.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SlotPool.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

struct ColliderSlot {
    ColliderDesc desc;
    Pose pose;
    // Offset from the body, kept while the collider rides on one.
    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;  // enabled, so known to Bullet
    // The step (counted from 1) that is to judge this collider's pairs again; 0 = none yet.
    uint64_t changedStep = 0;
    // How far its body carried it in the current step, and from where (for the sweep).
    btVector3 displacement{0, 0, 0};
    btTransform start = btTransform::getIdentity();
    // Bounds at the current pose, and of the current step's motion (equal when it did not move).
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    btVector3 sweptMin{0, 0, 0}, sweptMax{0, 0, 0};
    // Its leaf in the tree of triggers while it is a trigger in the world.
    btDbvtNode* triggerLeaf = nullptr;

    bool moved() const { return !displacement.isZero(); }
};

struct BodySlot {
    BodyDesc desc;
    Pose pose;
    // Where a continuous move is to carry the body in the next step (see PhysicsWorld::moveTo).
    std::optional<Pose> target;
    std::vector<uint32_t> colliders;
};

using ColliderPool = SlotPool<ColliderSlot, ColliderTag>;
using BodyPool = SlotPool<BodySlot, BodyTag>;

// The slot index a Bullet object or proxy carries.
uint32_t indexOf(const btCollisionObject* object);
uint32_t indexOf(const btBroadphaseProxy* proxy);

bool layerIn(int layer, uint32_t mask);
// Where a collider riding on a body stands when the body stands at `body`.
Pose ridingPose(const ColliderSlot& c, const Pose& body);
bool boxesOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB);

class PhysicsState {
  public:
    PhysicsState();
    ~PhysicsState();
    PhysicsState(const PhysicsState&) = delete;
    PhysicsState& operator=(const PhysicsState&) = delete;

    ColliderPool colliders{"collider"};
    BodyPool bodies{"body"};
    // Colliders whose pairs the next step judges.
    std::vector<uint32_t> dirty;
    uint64_t stepCount = 0;
    // The one record of which pairs overlap.
    TriggerTracker tracker;

    // The triggers in the world by their bounds, for the step to find what a moving solid collider
    // meets: its pairs are with triggers only. Each leaf carries its collider's index.
    btDbvt triggers;

    // Whether two colliders in the world can raise trigger events together: at least one is a
    // trigger, at least one rides on a body, and they do not ride on the same body.
    static bool mayPair(const ColliderSlot& a, const ColliderSlot& b);

  private:
    // The world asks Bullet for no contact manifolds (triggers come from the broad phase, walls
    // from sweeps), so its default pools of 4096 manifolds and algorithms would only cost every
    // engine's start some megabytes of memory written through; any beyond these come from the heap.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }

  public:
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // The next step judges this collider's pairs again.
    void markChanged(uint32_t index);
    void setFlags(ColliderSlot& c);
    // Puts the collider's shape where its pose says and tells the broad phase at once, so that
    // queries between steps see it there.
    void place(ColliderSlot& c);
    void enterWorld(ColliderSlot& c);
    // Puts the collider's leaf in the tree of triggers where its bounds now reach (those of the
    // step's motion), or takes it out when it is no trigger in the world (any more).
    void placeTrigger(ColliderSlot& c, uint32_t index);
    // Takes the collider out of Bullet's world and returns the exits of the overlaps it ends.
    std::vector<TriggerEvent> leaveWorld(ColliderSlot& c, uint32_t index);
    // Which pairs a collider has in the broad phase depends on its trigger flag and body, so a
    // change of those builds its pairs anew; its overlaps are judged again at the next step.
    void refilter(ColliderSlot& c, uint32_t index);
    void rebuildShape(ColliderSlot& c);
    void attach(ColliderSlot& c, uint32_t index, BodyId body);
    void detach(ColliderSlot& c, uint32_t index);
    static void setOffset(ColliderSlot& c, const BodySlot& b);
};

}  // namespace engine
