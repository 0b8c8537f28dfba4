#pragma once
// What a horse without a rider does: stands a while, grazes a while, or walks to a point of its
// paddock, chosen at random. Without a paddock it only stands and grazes where it is.

#include <glm/vec3.hpp>
#include <random>

namespace packages {

class Paddock;

class HorseWander {
  public:
    // One frame's wish: how far to turn (degrees) and how fast to walk forward.
    struct Step {
        float turn = 0;
        float speed = 0;
        bool grazing = false;
    };

    Step step(float dt, glm::vec3 position, float yaw, const Paddock* paddock, std::mt19937& rng,
              float walkSpeed, float turnSpeed);
    // The horse could not go on (a wall, the fence): it stands and chooses anew.
    void blocked() { begin(State::Stand, 1.0f); }
    bool walking() const { return state_ == State::Walk; }
    glm::vec3 target() const { return target_; }

  private:
    enum class State { Stand, Graze, Walk };
    void begin(State state, float seconds);
    void next(glm::vec3 position, const Paddock* paddock, std::mt19937& rng);

    State state_ = State::Stand;
    float left_ = 1.0f;  // seconds before the next choice
    glm::vec3 target_{0.0f};
};

}  // namespace packages
