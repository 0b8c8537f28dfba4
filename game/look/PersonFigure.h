#pragma once
// A person's look: a jointed body of simple shapes built at start (head, hair, torso, hips, arms
// and legs in two parts, shoes), dressed and built as its PersonLook fields say, and posed each frame from
// the animator's bools and the object's motion: breathing at rest, strides that follow the distance moved, a
// tuck in the air, sitting while riding, and the gym's punches, treadmill steps and somersault.

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/look/FigureMotion.h"
#include "game/look/PersonLook.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace packages {
class VehicleBoarding;
}
namespace engine {
class SceneObject;
}

namespace game {

class RidingPose;

class PersonFigure : public engine::Component {
  public:
    static constexpr float kHipHeight = 0.95f;
    static constexpr float kSeatHeight = 0.5f;  // the hips above the object's origin when seated
    static constexpr float kWalkStride = 1.5f;  // metres covered by one full walking cycle
    static constexpr float kRunStride = 2.6f;   // ... and running
    static constexpr float kRunSpeed = 2.6f;    // faster than this is a run without an animator
    static constexpr float kTreadmillWalk = 1.4f;
    static constexpr float kTreadmillRun = 3.5f;

    glm::vec3 skin{0.93f, 0.74f, 0.6f};
    glm::vec3 hair{0.25f, 0.16f, 0.1f};
    glm::vec3 shirt{0.2f, 0.45f, 0.85f};
    glm::vec3 trousers{0.2f, 0.22f, 0.3f};
    glm::vec3 shoes{0.12f, 0.12f, 0.12f};
    glm::vec3 jacket{0.3f, 0.3f, 0.34f};  // a jacket's colour, or a cap's
    HairStyle hairStyle = HairStyle::Short;
    TopStyle top = TopStyle::TShirt;
    BottomStyle bottom = BottomStyle::Trousers;
    float stature = 1;  // the figure's scale, its feet where they are
    float girth = 1;    // the body's and limbs' breadth, times the usual
    // Picks its whole look (PersonLook::pick) by the run's seed and where it first stands: a crowd.
    bool varied = false;
    float saltoTime = 3.0f;  // seconds of one somersault

    // Joints, left then right.
    struct Joints {
        engine::Transform* root = nullptr;  // the figure's own child of the object
        engine::Transform* hips = nullptr;  // the body's pivot: lifts, turns in a somersault
        engine::Transform* spine = nullptr;
        engine::Transform* neck = nullptr;
        std::array<engine::Transform*, 2> shoulder{};
        std::array<engine::Transform*, 2> elbow{};
        std::array<engine::Transform*, 2> hip{};
        std::array<engine::Transform*, 2> knee{};
    };
    // Angles in degrees; a swing forward is positive.
    struct Pose {
        float hipsY = kHipHeight;
        float lean = 0;  // the torso forward
        float head = 0;
        std::array<float, 2> hip{};
        std::array<float, 2> knee{};  // bend: the shin back
        std::array<float, 2> shoulder{};
        std::array<float, 2> elbow{};  // bend: the forearm forward
        float legSpread = 0;
        float legTurn = 0;  // the thighs turned out about the vertical
        float armSpread = 6;
    };

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<PersonFigure>& b);

    // Held by what carries the person without a seat of its own (a horse tells its rider); the
    // mount's RidingPose, if it has one, says how the person sits.
    void setSeated(bool seated, engine::SceneObject* mount = nullptr);
    const Joints& joints() const { return joints_; }
    const Pose& pose() const { return pose_; }
    float phase() const { return motion_.phase(); }   // radians, the stride's, unwrapped
    float saltoAngle() const { return saltoAngle_; }  // degrees turned so far in a somersault

  private:
    void build();
    void pickLook();
    bool bool_(const char* name) const;
    // How what carries the person has it ride; null: as in a chair.
    const RidingPose* ridingPose() const;
    Pose target(float dt, float moved);
    void apply();

    Joints joints_;
    Pose pose_;
    FigureMotion motion_{0.9f, 1.3f};
    engine::Animator* animator_ = nullptr;
    packages::VehicleBoarding* boarding_ = nullptr;
    float saltoStart_ = -1;
    float saltoAngle_ = 0;
    float lift_ = 0;
    bool seatedBy_ = false;
    engine::Ref<engine::SceneObject> mount_;  // what seats it, when that is not a vehicle
    bool built_ = false;
};

}  // namespace game
