#pragma once
// The critically damped smoothing step D of the orbit camera: moves a value toward a goal with a
// smoothing time, never passing the goal; the caller owns the velocity.

#include <glm/vec3.hpp>

namespace game {

class SmoothDamp {
  public:
    static float step(float current, float goal, float& velocity, float smoothTime, float dt);
    static glm::vec3 step(glm::vec3 current, glm::vec3 goal, glm::vec3& velocity, float smoothTime, float dt);
};

}  // namespace game
