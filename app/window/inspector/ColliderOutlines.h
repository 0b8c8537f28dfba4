#pragma once
// The outline of a collider as the physics world places it (its object's pose and scale, its
// centre and size), as lines on the screen seen through a camera: a box's edges, three rings of a
// sphere, a capsule's rings and sides. Lines are cut where they pass behind the camera.

#include <glm/vec2.hpp>
#include <utility>
#include <vector>

namespace engine {
class CameraView;
class Collider;
}  // namespace engine

namespace app {

class ColliderOutlines {
  public:
    using Segment = std::pair<glm::vec2, glm::vec2>;

    // In pixels from the top left of a screen of `screen` pixels.
    static std::vector<Segment> segments(const engine::CameraView& view, glm::vec2 screen,
                                         const engine::Collider& collider);
};

}  // namespace app
