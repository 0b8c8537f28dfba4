#pragma once
// The orbit camera that follows the player's character from behind and above, turned by mouse or
// camera stick, eased by critically damped steps, swaying with the target's speed, closer below
// the horizon and shortened by scenery in the line of sight. Once placed, it is kept out of any
// solid collider between its pivot and itself (never the player's or what the player rides): it
// comes forward at once and eases back out, and held close to the player it turns aside. While the
// vehicle package's chase camera on the same object has the view (the player drives), it leaves the
// camera alone, and takes it back from where the chase camera left it. All its work is in the late
// update. `PlayerCamera2` and `PlayerCamera` differ only in their sway and, for the latter, a height
// limit in the town.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CameraSweep.h"

namespace engine {
class PhysicsSystem;
}

namespace game {

struct OrbitSway {
    float yawSpeed, yawAngle;
    float pitchSpeed, pitchAngle;
    float rollSpeed, rollAngle;
    bool clampTownHeight;
};

class OrbitCameraBase : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    engine::LayerMask lineOfSightMask;
    float smoothTime = 0.15f;
    float smoothRotate = 0.1f;
    float xSpeed = 150;
    float ySpeed = 150;
    float yMinLimit = -40;
    float yMaxLimit = 60;
    float cameraDistance = 2.5f;
    glm::vec3 targetOffset{0.0f};
    bool visibleMouseCursor = true;
    float x = 0;
    float y = 0;
    float z = 0;
    float xSmooth = 0;
    float ySmooth = 0;
    float zSmooth = 0;
    float xSmooth2 = 0;
    float ySmooth2 = 0;
    float distance = 10;
    float xVelocity = 0, yVelocity = 0, zVelocity = 0;
    float xSmooth2Velocity = 0, ySmooth2Velocity = 0;
    glm::vec3 posVelocity{0.0f};
    float distanceVelocity = 0;
    glm::vec3 targetPos{0.0f};
    glm::quat rotation{0, 0, 0, 0};
    // What the camera keeps out of once placed (solid colliders only), and the size it takes for it.
    engine::LayerMask sweepMask{engine::kAllLayers};
    float sweepRadius = engine::CameraSweep::kDefaultRadius;

    // Brings an angle back by one turn if beyond +-360, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The sway value at time `time`: a triangle wave in [-angle/2, angle/2] of period 2*angle/speed.
    static float CameraMotion(float time, float speed, float angle);

  protected:
    explicit OrbitCameraBase(OrbitSway sway) : sway_(sway) {}
    void startCamera();
    void lateUpdateCamera();
    float AdjustLineOfSight(glm::vec3 pivot, glm::vec3 direction) const;
    // Whether solid ground lies just under `feet`: a saved re-entry point without it (a save made
    // before the player ever reached the town holds the origin) would drop the player into a fall.
    bool groundUnder(glm::vec3 feet) const;

    template <class T>
    static void reflectCamera(engine::TypeBuilder<T>& b) {
        b.field("target", &OrbitCameraBase::target)
            .field("lineOfSightMask", &OrbitCameraBase::lineOfSightMask)
            .field("smoothTime", &OrbitCameraBase::smoothTime)
            .field("smoothRotate", &OrbitCameraBase::smoothRotate)
            .field("xSpeed", &OrbitCameraBase::xSpeed)
            .field("ySpeed", &OrbitCameraBase::ySpeed)
            .field("yMinLimit", &OrbitCameraBase::yMinLimit)
            .field("yMaxLimit", &OrbitCameraBase::yMaxLimit)
            .field("cameraDistance", &OrbitCameraBase::cameraDistance)
            .field("targetOffset", &OrbitCameraBase::targetOffset)
            .field("visibleMouseCursor", &OrbitCameraBase::visibleMouseCursor)
            .field("x", &OrbitCameraBase::x)
            .field("y", &OrbitCameraBase::y)
            .field("z", &OrbitCameraBase::z)
            .field("xSmooth", &OrbitCameraBase::xSmooth)
            .field("ySmooth", &OrbitCameraBase::ySmooth)
            .field("zSmooth", &OrbitCameraBase::zSmooth)
            .field("distance", &OrbitCameraBase::distance)
            .field("sweepMask", &OrbitCameraBase::sweepMask)
            .field("sweepRadius", &OrbitCameraBase::sweepRadius);
    }

  private:
    // Back from the chase camera: the angles and the arm from where the camera stands now to the
    // player, so that the view goes on from there and eases in to its own arm.
    void takeBack(glm::vec3 pivot);
    // Held close to the pivot by what stands behind it (a wall, a punch bag the player faces), the
    // camera turns aside: its yaw goal goes round to the nearest side, either way, whose arm is clear,
    // and the view eases round there as after the player's own turn.
    float closeReach() const;
    float reachAt(const engine::PhysicsSystem& physics, glm::vec3 pivot, float yaw,
                  std::span<const engine::BodyId> ignore) const;
    void turnAside(const engine::PhysicsSystem& physics, glm::vec3 pivot,
                   std::span<const engine::BodyId> ignore, float dt);

    OrbitSway sway_;
    engine::CameraSweep sweep_;
    bool handedOver_ = false;  // the chase camera had the view last frame
    float asideRest_ = 0;      // seconds before it looks for a clear side again
};

// Sway constants of the two variants.
inline constexpr OrbitSway kCamera2Sway{2, 1, 2, 0.5f, 1, 0.5f, false};
inline constexpr OrbitSway kCameraSway{1, 0.5f, 1, 0.25f, 0, 0.25f, true};

class PlayerCamera2 : public OrbitCameraBase {
  public:
    PlayerCamera2() : OrbitCameraBase(kCamera2Sway) {}
    void start() override { startCamera(); }
    void lateUpdate() override { lateUpdateCamera(); }
    static void reflect(engine::TypeBuilder<PlayerCamera2>& b) { reflectCamera(b); }
};

class PlayerCamera : public OrbitCameraBase {
  public:
    PlayerCamera() : OrbitCameraBase(kCameraSway) {}
    void start() override { startCamera(); }
    void lateUpdate() override { lateUpdateCamera(); }
    static void reflect(engine::TypeBuilder<PlayerCamera>& b) { reflectCamera(b); }
};

}  // namespace game
