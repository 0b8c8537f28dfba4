#pragma once
// What a figure's posing follows from its object: how far and how fast it moved over the ground
// since the last frame (a jump of several metres in one frame, a teleport, counts as no motion),
// the stride's phase that the distance covered turns on, and whether a camera sees the figure.

#include <glm/vec3.hpp>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

class FigureMotion {
  public:
    static constexpr float kTeleport = 3.0f;  // metres in one frame

    // The figure's bounds for the view test: a sphere of `radius` whose middle is `height` above
    // the object's origin.
    FigureMotion(float height, float radius) : height_(height), radius_(radius) {}

    // Measures from where the object stood at the last call; returns the ground distance moved,
    // signed along the object's facing (backwards is negative).
    float advance(const engine::Transform& t, float dt);
    // Ground speed, smoothed over a few frames so that one short frame does not stop a stride.
    float speed() const { return speed_; }

    // Turns the phase on by the ground `moved`: `cycle` for each `stride` metres.
    void turnPhase(float moved, float stride, float cycle = 1.0f) { phase_ += moved / stride * cycle; }
    float phase() const { return phase_; }  // unwrapped, in the caller's `cycle`

    // Whether the drawing camera sees the figure on `figure`'s object; out of every view a figure
    // keeps its stride and skips only the posing.
    bool seen(const engine::Component& figure) const;

  private:
    glm::vec3 last_{0.0f};
    bool known_ = false;
    float speed_ = 0;
    float phase_ = 0;
    float height_;
    float radius_;
};

}  // namespace game
