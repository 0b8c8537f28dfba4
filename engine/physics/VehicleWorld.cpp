/*
 * Owns the chassis of all added vehicles and moves them together in one Bullet world. Each step
 * first drops chassis whose body is gone, then prepares the rest, advances the shared world once
 * and lets each chassis write its result. VehicleBody keeps a plain pointer to its chassis, which
 * add, remove and the destructor keep in line with the list.
 */
#include "engine/physics/VehicleWorld.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>

#include "engine/physics/VehicleBody.h"
#include "engine/physics/VehicleChassis.h"

namespace engine {

// Member order matters: world is built from pointers to the members above it and, declared last,
// is destroyed first.
struct VehicleWorld::Dynamics {
    // Chassis never touch one another here, so the pools hold next to nothing.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Dynamics() { world.setGravity(btVector3(0, -9.81f, 0)); }
};

VehicleWorld::VehicleWorld(PhysicsWorld& world) : world_(world), dynamics_(std::make_unique<Dynamics>()) {}

VehicleWorld::~VehicleWorld() {
    for (auto& c : chassis_) {
        if (VehicleBody* body = c->body()) body->chassis_ = nullptr;
    }
    // Each chassis takes its rigid body out of the dynamics world as it dies, so this must happen
    // while dynamics_ is alive.
    chassis_.clear();
}

void VehicleWorld::add(VehicleBody& body) {
    if (body.chassis_) return;
    chassis_.push_back(std::make_unique<VehicleChassis>(dynamics_->world, world_, body));
    body.chassis_ = chassis_.back().get();
}

void VehicleWorld::remove(VehicleBody& body) {
    // The predicate reads body.chassis_, so the pointer is cleared only afterwards.
    std::erase_if(chassis_,
                  [&](const std::unique_ptr<VehicleChassis>& c) { return c.get() == body.chassis_; });
    body.chassis_ = nullptr;
}

void VehicleWorld::step(float dt) {
    // A body destroyed without being disabled leaves its chassis behind.
    std::erase_if(chassis_, [](const std::unique_ptr<VehicleChassis>& c) { return !c->body(); });
    if (chassis_.empty()) return;
    for (auto& c : chassis_) c->beforeStep(dt);
    const bool moving = std::any_of(chassis_.begin(), chassis_.end(),
                                    [](const std::unique_ptr<VehicleChassis>& c) { return !c->resting(); });
    // Exactly one step of dt, none carried over.
    if (moving) dynamics_->world.stepSimulation(dt, 0, dt);
    for (auto& c : chassis_) c->afterStep();
}

}  // namespace engine
