#pragma once
// Picks the object under a point of the screen: a ray from the drawing camera through the point,
// into the physics world, to the nearest collider it meets (trigger volumes too, when asked).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class Collider;
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class ObjectPicker {
  public:
    struct Ray {
        glm::vec3 origin;     // on the near plane
        glm::vec3 direction;  // of length 1
        float length;         // to the far plane
    };
    struct Hit {
        engine::Collider* collider;
        glm::vec3 point;
        float distance;
    };

    // The ray through `point` (pixels from the top left of a screen of `screen` pixels) of the
    // camera that draws; none without one.
    static std::optional<Ray> ray(engine::Engine& engine, glm::vec2 point, glm::vec2 screen);
    // The nearest collider on that ray, of any layer; trigger volumes count when `triggers`.
    static std::optional<Hit> pick(engine::Engine& engine, glm::vec2 point, glm::vec2 screen, bool triggers);
};

}  // namespace app
