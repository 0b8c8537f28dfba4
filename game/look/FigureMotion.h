#pragma once
// How far and how fast an object moved over the ground since the last frame, for figures whose
// strides follow the distance covered; a jump of several metres in one frame (a teleport) counts
// as no motion.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class FigureMotion {
  public:
    static constexpr float kTeleport = 3.0f;  // metres in one frame

    // Measures from where the object stood at the last call; returns the ground distance moved,
    // signed along the object's facing (backwards is negative).
    float advance(const engine::Transform& t, float dt);
    // Ground speed, smoothed over a few frames so that one short frame does not stop a stride.
    float speed() const { return speed_; }

  private:
    glm::vec3 last_{0.0f};
    bool known_ = false;
    float speed_ = 0;
};

}  // namespace game
