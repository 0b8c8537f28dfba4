#include "engine/physics/VehicleChassis.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleBody.h"

namespace engine {

namespace {

// Kept between the chassis' collider and a wall it runs into.
constexpr float kSkin = 0.02f;
// Same size as the gravity VehicleWorld sets. Here it only scales the suspension force limit: a
// mass of 1000 gives 1000 * 9.81 * 8 = 78480.
constexpr float kGravity = 9.81f;

btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    // glm's constructor takes w first, Bullet's takes it last; mixing them up gives a different
    // rotation.
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace

VehicleChassis::VehicleChassis(btDynamicsWorld& dynamics, PhysicsWorld& world, VehicleBody& body)
    : dynamics_(dynamics), world_(world), body_(&body), raycaster_(world) {
    // Bullet treats a mass of zero as a static body, which would never move, hence the floor.
    const float mass = std::max(body.mass, 1e-3f);
    // btBoxShape takes half extents: a chassis 2 wide becomes 1 to each side.
    shape_ = std::make_unique<btBoxShape>(toBt(glm::max(body.chassisSize, glm::vec3(0.01f)) * 0.5f));
    btVector3 inertia(0, 0, 0);
    shape_->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_.get(), inertia);
    info.m_startWorldTransform =
        btTransform(toBt(body.transform().rotation()), toBt(body.transform().position()));
    rigid_ = std::make_unique<btRigidBody>(info);
    if (body.keepUpright) rigid_->setAngularFactor(btVector3(0, 1, 0));
    // Its own group and no mask: chassis meet nothing in the dynamics world; what is solid lives
    // in the engine's world, where the wheel rays and the wall sweep look.
    dynamics_.addRigidBody(rigid_.get(), btBroadphaseProxy::DefaultFilter, 0);
    // A vehicle rests where it is put until something sets it going.
    rigid_->setActivationState(ISLAND_SLEEPING);

    // addWheel copies these values into each wheel, so they must be set before the wheel loop;
    // changing tuning_ later does not reach existing wheels.
    tuning_.m_suspensionStiffness = body.suspensionStiffness;
    tuning_.m_suspensionCompression = body.suspensionCompression;
    tuning_.m_suspensionDamping = body.suspensionRelaxation;
    tuning_.m_frictionSlip = body.wheelFriction;
    // Enough for a hard landing of the whole mass on one wheel.
    tuning_.m_maxSuspensionForce = mass * kGravity * 8.0f;
    tuning_.m_maxSuspensionTravelCm = body.suspensionRestLength * 100.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, rigid_.get(), &raycaster_);
    // Axis indices for right, up and forward: X, Y and Z. forwardSpeed and the front wheel test
    // below rely on Z being forward.
    vehicle_->setCoordinateSystem(0, 1, 2);
    for (const glm::vec3& at : body.wheels) {
        // Wheels ahead of the origin count as front and steer; one at exactly z = 0 is a rear
        // wheel and drives.
        btWheelInfo& w = vehicle_->addWheel(toBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            body.suspensionRestLength, body.wheelRadius, tuning_, at.z > 0);
        w.m_rollInfluence = body.rollInfluence;
    }
    writtenPosition_ = body.transform().position();
    writtenRotation_ = body.transform().rotation();
}

VehicleChassis::~VehicleChassis() {
    // The dynamics world holds a plain pointer to the body, so it must let go before rigid_ is
    // freed.
    dynamics_.removeRigidBody(rigid_.get());
}

Collider* VehicleChassis::solidCollider() const {
    VehicleBody* body = body_.get();
    if (!body) return nullptr;
    for (const auto& component : body->object().components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && !c->isTrigger && c->physicsId().valid()) return c;
    }
    return nullptr;
}

// Front wheels steer, rear wheels drive and all of them brake. Inputs are clamped first: with a
// maximum angle of 30 degrees, a steer of 0.5 gives 15 degrees (about 0.26 radians), and 2 gives
// no more than 30.
void VehicleChassis::applyControls() {
    const VehicleBody& body = *body_.get();
    const float steer = glm::radians(body.maxSteerAngle) * std::clamp(body.steer(), -1.0f, 1.0f);
    const float force = body.maxEngineForce * std::clamp(body.throttle(), -1.0f, 1.0f);
    const float brake = body.maxBrake * std::clamp(body.brake(), 0.0f, 1.0f);
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const bool front = vehicle_->getWheelInfo(i).m_bIsFrontWheel;
        vehicle_->setSteeringValue(front ? steer : 0.0f, i);
        vehicle_->applyEngineForce(front ? 0.0f : force, i);
        vehicle_->setBrake(brake, i);
    }
}

void VehicleChassis::beforeStep(float dt) {
    VehicleBody* body = body_.get();
    if (!body) return;
    const Transform& t = body->transform();
    teleported_ = t.position() != writtenPosition_ || t.rotation() != writtenRotation_;
    if (teleported_) {
        // Put somewhere, it starts there from a standstill: a vehicle put back after a fall does
        // not land with the speed it fell at.
        rigid_->setCenterOfMassTransform(btTransform(toBt(t.rotation()), toBt(t.position())));
        rigid_->setLinearVelocity(btVector3(0, 0, 0));
        rigid_->setAngularVelocity(btVector3(0, 0, 0));
        writtenPosition_ = t.position();
        writtenRotation_ = t.rotation();
    }
    Collider* solid = solidCollider();
    raycaster_.setOwnBody(solid ? world_.desc(solid->physicsId()).body : BodyId{});
    applyControls();
    if (rigid_->isActive()) vehicle_->updateVehicle(dt);
    stepStart_ = rigid_->getCenterOfMassPosition();
}

void VehicleChassis::afterStep() {
    if (!body_.get() || !rigid_->isActive()) return;
    btTransform now = rigid_->getCenterOfMassTransform();
    Collider* solid = solidCollider();
    const btVector3 delta = now.getOrigin() - stepStart_;
    // After a teleport the physics world still holds the collider at its old place.
    if (solid && !teleported_ && delta.length2() > 1e-12f) {
        if (const auto hit = world_.sweep(solid->physicsId(), toGlm(delta))) {
            const float length = delta.length();
            // With the wall 0.3 away on a move of 0.5, the chassis goes 0.28. A wall nearer than
            // kSkin leaves it at the start of the step, never behind it. The step's rotation is
            // kept.
            now.setOrigin(stepStart_ + delta / length * std::max(0.0f, hit->distance - kSkin));
            rigid_->setCenterOfMassTransform(now);
            // What drove into the wall is gone; the rest of the motion stays.
            btVector3 n = toBt(hit->normal);
            // Makes the normal face against the motion, whichever way the sweep reports it, so
            // that a negative dot product below means moving into the wall.
            if (n.dot(delta) > 0) n = -n;
            const btVector3 v = rigid_->getLinearVelocity();
            // With v = (3, 0, 4) and n = (0, 0, -1), into is -4 and the velocity left is (3, 0,
            // 0): the chassis slides along the wall.
            if (const float into = v.dot(n); into < 0) rigid_->setLinearVelocity(v - n * into);
        }
    }
    write();
}

void VehicleChassis::write() {
    VehicleBody& body = *body_.get();
    const btTransform& now = rigid_->getCenterOfMassTransform();
    const glm::vec3 position = toGlm(now.getOrigin());
    const glm::quat rotation = glm::normalize(toGlm(now.getRotation()));
    if (auto* rb = body.object().getComponent<Rigidbody>()) {
        rb->movePosition(position);
        rb->moveRotation(rotation);
    } else {
        body.transform().setPosition(position);
        body.transform().setRotation(rotation);
    }
    // Read back: what the object holds is what the next step compares with.
    writtenPosition_ = body.transform().position();
    writtenRotation_ = body.transform().rotation();
}

// Projects the velocity on the chassis' Z axis in world space, so rolling backwards gives a
// negative speed and sideways sliding adds nothing.
float VehicleChassis::forwardSpeed() const {
    const btVector3 forward = rigid_->getCenterOfMassTransform().getBasis().getColumn(2);
    return rigid_->getLinearVelocity().dot(forward);
}

glm::vec3 VehicleChassis::velocity() const {
    return toGlm(rigid_->getLinearVelocity());
}

int VehicleChassis::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

}  // namespace engine
