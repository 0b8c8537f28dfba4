#pragma once
// Turns its object about the vertical at a steady rate and lets it bob up and down: a pickup that
// catches the eye. The rotation and position it starts with are kept as the base it turns from.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class Spin : public engine::Component {
  public:
    float degreesPerSecond = 120;
    float bob = 0.1f;         // units up and down from the start
    float bobSeconds = 1.6f;  // one bob, up and down

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<Spin>& b);

  private:
    glm::quat baseRotation_{1, 0, 0, 0};
    glm::vec3 basePosition_{0.0f};
    float angle_ = 0;
    float time_ = 0;
};

}  // namespace game
