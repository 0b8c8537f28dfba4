#include "packages/traffic/VehicleBoarding.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "packages/character/UserControl.h"
#include "packages/joystick/Joystick.h"
#include "packages/traffic/VehicleMotor.h"

namespace packages {

namespace {
void show(const engine::Ref<engine::SceneObject>& control, bool shown) {
    if (control) control->setActive(shown);
}
}  // namespace

void VehicleBoarding::reflect(engine::TypeBuilder<VehicleBoarding>& b) {
    b.field("getIn", &VehicleBoarding::getIn)
        .field("getIn2", &VehicleBoarding::getIn2)
        .field("getOut", &VehicleBoarding::getOut)
        .field("sit", &VehicleBoarding::sit)
        .field("exitDistance", &VehicleBoarding::exitDistance)
        .method("GetIn", &VehicleBoarding::GetIn)
        .method("GetOut", &VehicleBoarding::GetOut);
}

void VehicleBoarding::start() {
    show(getIn, false);
    show(getIn2, false);
    show(getOut, false);
}

VehicleMotor* VehicleBoarding::motor() const {
    return dynamic_cast<VehicleMotor*>(driven_.get());
}

engine::SceneObject* VehicleBoarding::vehicle() const {
    // A vehicle already queued for destruction counts as gone, so the player steps off before its
    // object disappears.
    return driven_ && driven_->isAlive() && !driven_->object().destroyQueued() ? &driven_->object() : nullptr;
}

void VehicleBoarding::onTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    const bool boat = o.compareTag("HandleTrigger2");
    if (!boat && !o.compareTag("HandleTrigger")) return;
    near_ = &other;
    // The boarding point is still remembered while aboard; only the get-in control stays hidden.
    if (sit) return;
    // A boat falls back to the ordinary control when no second one is set, which is why leaving
    // any boarding point hides getIn too.
    show(boat && getIn2 ? getIn2 : getIn, true);
}

void VehicleBoarding::onTriggerExit(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    const bool boat = o.compareTag("HandleTrigger2");
    if (!boat && !o.compareTag("HandleTrigger")) return;
    if (near_.get() == &other) near_.reset();
    // Not counted: leaving one boarding point hides the control although another may still hold
    // the player.
    show(getIn, false);
    if (boat) show(getIn2, false);
}

void VehicleBoarding::GetIn() {
    if (sit || !near_) return;
    auto* found = near_->object().getComponentInParent<VehicleMotor>();
    // VehicleMotor is a separate base from Component, so this casts across to the component side
    // for the Ref to hold; motor() casts back the other way.
    auto* motorComponent = dynamic_cast<engine::Component*>(found);
    if (!motorComponent) return;
    driven_ = motorComponent;
    sit = true;
    near_.reset();
    show(getIn, false);
    show(getIn2, false);
    show(getOut, true);
    // Switching walking off also stows the player's solid colliders, which freeSpotBeside() later
    // reads for the player's shape.
    setWalking(false);
    followSeat();
}

void VehicleBoarding::GetOut() {
    if (!sit) return;
    engine::SceneObject* v = vehicle();
    // With no vehicle left there is nothing to search beside, so the player gets off where they
    // are.
    if (!v) {
        stepOff(transform().position());
        return;
    }
    // With no free spot beside the vehicle the player stays aboard rather than stand in a wall.
    if (const auto spot = freeSpotBeside(*v)) stepOff(*spot);
}

void VehicleBoarding::update() {
    if (!sit) return;
    if (!vehicle()) {
        // The vehicle went (despawned) under the player: walk on from where the seat was.
        stepOff(transform().position());
        return;
    }
    float h = 0;
    float v = 0;
    if (const auto* input = findService<engine::Input>()) {
        // Keys and stick are added, then clamped, so using both at once cannot exceed full input:
        // 1 + 0.5 gives 1.
        h = std::clamp(input->getAxis("Horizontal") + Joystick::axis(*input, "Move X"), -1.0f, 1.0f);
        v = std::clamp(input->getAxis("Vertical") + Joystick::axis(*input, "Move Y"), -1.0f, 1.0f);
    }
    // The vertical axis is the throttle and the horizontal one the steer. The brake is off
    // throughout the ride, so a released stick leaves the vehicle to its own slowing.
    if (VehicleMotor* m = motor()) m->setDriverInput(v, h, false);
}

void VehicleBoarding::lateUpdate() {
    // Done in the late pass so the seat is read after the frame's updates. The vehicle test is
    // needed because followSeat() dereferences the result.
    if (sit && vehicle()) followSeat();
}

void VehicleBoarding::followSeat() {
    const engine::Transform& carrier = vehicle()->transform();
    const VehicleMotor* m = motor();
    const glm::vec3 at = carrier.position() + carrier.rotation() * (m ? m->seatPosition() : glm::vec3(0));
    if (auto* body = object().getComponent<engine::Rigidbody>()) {
        body->movePosition(at);
        body->moveRotation(carrier.rotation());
    } else {
        transform().setPosition(at);
        transform().setRotation(carrier.rotation());
    }
}

namespace {
constexpr float kStepUp = 0.5f;
// The player steps off along a way this wide, swept a kerb's height up from the vehicle's middle.
constexpr float kStepOffRadius = 0.3f;
}  // namespace

std::optional<glm::vec3> VehicleBoarding::freeSpotBeside(const engine::SceneObject& v) const {
    auto* physics = findService<engine::PhysicsSystem>();
    // The player's own shape, as it will stand there; a plain capsule if it has none.
    engine::ColliderShape shape = engine::ColliderShape::capsule(0.35f, 1.8f, 1, {0, 0.9f, 0});
    if (!stowed_.empty() && stowed_.front()) shape = stowed_.front()->physicsShape();
    // The vehicle's own colliders are not in the way of its driver.
    std::vector<engine::BodyId> own;
    if (const auto* body = v.getComponent<engine::Rigidbody>()) own.push_back(body->physicsId());

    const float d = std::max(exitDistance, 0.0f);
    const glm::vec3 sides[] = {{-d, 0, 0},    {d, 0, 0},      {0, 0, -(d + 1)},
                               {0, 0, d + 1}, {-2 * d, 0, 0}, {2 * d, 0, 0}};
    const engine::Transform& t = v.transform();
    for (const glm::vec3& side : sides) {
        // Tested a kerb's height up, so the ground the vehicle stands on does not count as in the
        // way; the player lands from there.
        glm::vec3 spot = t.position() + t.rotation() * side;
        spot.y = t.position().y + kStepUp;
        if (!physics) return spot;
        engine::Pose pose;
        pose.position = spot;
        pose.rotation = transform().rotation();
        pose.scale = transform().lossyScale();
        if (!physics->physicsWorld().overlap(shape, pose, engine::kAllLayers, false).empty()) continue;
        // A free spot on the far side of a fence or wall beside the vehicle is not reached from
        // the seat: the player gets off on this side or stays aboard.
        const glm::vec3 lift(0, kStepOffRadius, 0);
        glm::vec3 from = t.position();
        from.y = spot.y;
        if (physics->sphereSweep(from + lift, spot + lift, kStepOffRadius, {engine::kAllLayers}, own))
            continue;
        return spot;
    }
    return std::nullopt;
}

void VehicleBoarding::stepOff(glm::vec3 at) {
    // Must come before driven_ is reset, because motor() reads it; afterwards the vehicle would
    // keep the last throttle with the brake off.
    if (VehicleMotor* m = motor()) m->setDriverInput(0, 0, true);
    driven_.reset();
    sit = false;
    // A teleport: the player did not travel from the seat to the spot.
    transform().setPosition(at);
    show(getOut, false);
    setWalking(true);
}

void VehicleBoarding::setWalking(bool walking) {
    if (auto* control = object().getComponent<UserControl>()) control->setEnabled(walking);
    if (!walking) {
        for (engine::Collider* c : object().getComponents<engine::Collider>()) {
            // Triggers stay on, and colliders that were already off are not stowed, so getting out
            // does not switch them on.
            if (c->isTrigger || !c->enabled()) continue;
            stowed_.emplace_back(c);
            c->setEnabled(false);
        }
        return;
    }
    for (const auto& c : stowed_) {
        // A stowed collider may have been destroyed during the ride, so each reference is tested
        // first.
        if (c) c->setEnabled(true);
    }
    // Emptied so the next ride stows afresh and does not restore old entries.
    stowed_.clear();
}

}  // namespace packages
