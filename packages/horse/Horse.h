#pragma once
// The horse package's horse: without a rider it stands, grazes and walks about its paddock; a
// mount control calls Mount, and the rider's movement axes then make it walk, trot or gallop and
// turn, the HUD's horse buttons make it jump and put the rider down (Dismount) on a free spot beside
// it, on its own side of a fence. It keeps to the ground by a ray cast down and moves through its
// body's continuous moves.

#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "packages/horse/HorseGait.h"
#include "packages/horse/HorseWander.h"
#include "packages/horse/Paddock.h"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace packages {

class Horse : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> rider;           // the player, who mounts
    engine::Ref<engine::SceneObject> dismountButton;  // shown while ridden
    engine::Ref<Paddock> paddock;                     // where it wanders; none: it stays put
    float walkSpeed = 1.8f;
    float trotSpeed = 4.5f;
    float gallopSpeed = 9.0f;
    float backSpeed = 1.2f;
    float turnSpeed = 100.0f;  // degrees a second at full stick
    float jumpSpeed = 5.0f;    // upward speed at take-off
    float gravity = 20.0f;
    glm::vec3 seat{0.0f, 1.0f, -0.1f};  // where the rider's feet go, in the horse's frame
    float dismountDistance = 1.5f;      // from the horse's centre to the rider's spot
    engine::LayerMask groundMask{engine::kAllLayers};

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void Mount();
    void Dismount();
    void Jump();

    bool ridden() const { return mounted_; }
    // The horse `rider` sits on, if any (a camera looks through it). No allocation, no scan of the
    // scene: the horses of a run are listed in its world while enabled.
    static Horse* carrying(const engine::World& world, const engine::SceneObject& rider);
    bool grounded() const { return !airborne_; }
    Gait gait() const { return gait_; }
    float speed() const { return speed_; }
    bool grazing() const { return grazing_; }

    static void reflect(engine::TypeBuilder<Horse>& b) {
        b.field("rider", &Horse::rider)
            .field("dismountButton", &Horse::dismountButton)
            .field("paddock", &Horse::paddock)
            .field("walkSpeed", &Horse::walkSpeed)
            .field("trotSpeed", &Horse::trotSpeed)
            .field("gallopSpeed", &Horse::gallopSpeed)
            .field("backSpeed", &Horse::backSpeed)
            .field("turnSpeed", &Horse::turnSpeed)
            .field("jumpSpeed", &Horse::jumpSpeed)
            .field("gravity", &Horse::gravity)
            .field("seat", &Horse::seat)
            .field("dismountDistance", &Horse::dismountDistance)
            .field("groundMask", &Horse::groundMask)
            .method("Mount", &Horse::Mount)
            .method("Dismount", &Horse::Dismount)
            .method("Jump", &Horse::Jump);
    }

  private:
    float speedOf(Gait gait) const;
    void ride(float dt, float& yaw, float& forward);
    glm::vec3 moveFlat(glm::vec3 from, glm::vec3 delta);
    void keepToGround(float dt, glm::vec3& position);
    std::optional<float> groundBelow(glm::vec3 position) const;
    std::optional<glm::vec3> freeSpotBeside() const;
    std::vector<engine::Collider*> riderColliders() const;
    void seatRider();
    void animate();

    std::optional<glm::vec3> placed_;  // where its last update left the horse
    bool mounted_ = false;
    bool airborne_ = false;
    float verticalSpeed_ = 0;
    float takeoffHeight_ = 0;
    float yaw_ = 0;
    float speed_ = 0;
    Gait gait_ = Gait::Stand;
    bool grazing_ = false;
    std::mt19937 rng_;
    HorseWander wander_;
};

}  // namespace packages
