#pragma once
// Casts a vehicle's wheel rays against the solid colliders of the engine's physics world, passing
// through the colliders that ride on the vehicle itself.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

class VehicleRaycaster final : public btVehicleRaycaster {
  public:
    explicit VehicleRaycaster(const PhysicsWorld& world) : world_(world) {}

    // The vehicle's own body in the physics world; its colliders are not ground.
    void setOwnBody(BodyId body) { own_ = body; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  private:
    const PhysicsWorld& world_;
    BodyId own_;
};

}  // namespace engine
