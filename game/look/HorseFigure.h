#pragma once
// A horse's look: body, neck with mane, head with ears, tail and four legs in two parts with
// hooves, built at start and posed each frame from the horse's animator bools and its motion:
// a four-beat walk, a trot on diagonal pairs, a gallop, grazing with the head down and the legs
// tucked in a jump. It also tells its rider's figure to sit while the horse is ridden.

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/look/FigureMotion.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace packages {
class Horse;
}

namespace game {

class HorseFigure : public engine::Component {
  public:
    // Legs in this order.
    enum Leg { FrontLeft, FrontRight, HindLeft, HindRight };
    enum class Gait { Stand, Walk, Trot, Gallop };

    glm::vec3 coat{0.45f, 0.28f, 0.15f};
    glm::vec3 mane{0.15f, 0.1f, 0.07f};
    glm::vec3 hooves{0.12f, 0.1f, 0.09f};
    glm::vec3 legs{0.38f, 0.24f, 0.13f};

    struct Joints {
        engine::Transform* root = nullptr;
        engine::Transform* body = nullptr;
        engine::Transform* neck = nullptr;
        engine::Transform* head = nullptr;
        engine::Transform* tail = nullptr;
        std::array<engine::Transform*, 4> upper{};
        std::array<engine::Transform*, 4> lower{};
    };

    void start() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<HorseFigure>& b);

    const Joints& joints() const { return joints_; }
    Gait gait() const { return gait_; }
    // The legs' swing, degrees forward, as last posed.
    float upperAngle(Leg leg) const { return upper_[leg]; }
    float phase() const { return motion_.phase(); }  // cycles, unwrapped

    // Where each leg is in a cycle of the gait (as a share of the cycle), and the ground one
    // cycle covers.
    static const std::array<float, 4>& offsets(Gait gait);
    static float stride(Gait gait);

  private:
    void build();
    bool bool_(const char* name) const;
    void pose(float dt, float moved);
    void tellRider();

    Joints joints_;
    FigureMotion motion_{1.2f, 1.8f};
    engine::Animator* animator_ = nullptr;
    packages::Horse* horse_ = nullptr;
    Gait gait_ = Gait::Stand;
    std::array<float, 4> upper_{};
    std::array<float, 4> lower_{};
    float neck_ = 35;
    float headTurn_ = 0;
    float amount_ = 0;
    bool riderSeated_ = false;
    bool built_ = false;
};

}  // namespace game
