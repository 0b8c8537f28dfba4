#pragma once
// One VehicleBody in the vehicle world: its chassis body, Bullet's raycast vehicle over it and
// the wheel rays into the engine's physics world. Takes teleports of the object, stops at solid
// colliders and hands its new pose to the object's Rigidbody as a continuous move.

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/VehicleRaycaster.h"

namespace engine {

class Collider;
class PhysicsWorld;
class VehicleBody;

class VehicleChassis {
  public:
    VehicleChassis(btDynamicsWorld& dynamics, PhysicsWorld& world, VehicleBody& body);
    ~VehicleChassis();
    VehicleChassis(const VehicleChassis&) = delete;
    VehicleChassis& operator=(const VehicleChassis&) = delete;

    VehicleBody* body() const { return body_.get(); }
    // Before the dynamics world's step: a moved object is taken where it now stands, the
    // controls go to the wheels and the wheels push on the chassis.
    void beforeStep(float dt);
    // After it: the motion is cut short at a solid collider, and the pose goes to the object.
    void afterStep();

    float forwardSpeed() const;
    glm::vec3 velocity() const;
    int wheelsOnGround() const;
    bool resting() const { return !rigid_->isActive(); }
    void wake() { rigid_->activate(true); }

  private:
    Collider* solidCollider() const;
    void applyControls();
    void write();

    btDynamicsWorld& dynamics_;
    PhysicsWorld& world_;
    Ref<VehicleBody> body_;
    std::unique_ptr<btBoxShape> shape_;
    std::unique_ptr<btRigidBody> rigid_;
    VehicleRaycaster raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    // The pose last given to the object: any other pose there is a teleport.
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    btVector3 stepStart_{0, 0, 0};
    bool teleported_ = false;
};

}  // namespace engine
