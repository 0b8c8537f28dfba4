#pragma once
// The player's getting in and out of vehicles: at a vehicle's boarding point (a trigger tagged
// "HandleTrigger", or "HandleTrigger2" for a boat) the get-in control shows; getting in switches
// the walking input off, carries the player in the seat and hands the driver's controls to the
// vehicle's motor each frame; getting out puts the player down on a free spot beside the vehicle,
// never one beyond a wall or fence the vehicle stands against.

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Collider;
}

namespace packages {

class VehicleMotor;

class VehicleBoarding : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> getIn;   // the get-in control of vehicles
    engine::Ref<engine::SceneObject> getIn2;  // the get-in control of boats ("HandleTrigger2")
    engine::Ref<engine::SceneObject> getOut;
    bool sit = false;           // aboard a vehicle
    float exitDistance = 2.0f;  // from the vehicle's centre to where the player gets off

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void GetIn();
    void GetOut();
    // The vehicle the player sits in, while it still exists.
    engine::SceneObject* vehicle() const;

    static void reflect(engine::TypeBuilder<VehicleBoarding>& b);

  private:
    VehicleMotor* motor() const;
    void followSeat();
    std::optional<glm::vec3> freeSpotBeside(const engine::SceneObject& vehicle) const;
    void setWalking(bool walking);
    void stepOff(glm::vec3 at);

    engine::Ref<engine::Collider> near_;                 // the boarding point the player stands at
    engine::Ref<engine::Component> driven_;              // the motor of the vehicle aboard
    std::vector<engine::Ref<engine::Collider>> stowed_;  // own solid colliders, off while aboard
};

}  // namespace packages
