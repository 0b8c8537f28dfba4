#pragma once
// Whether the camera that draws the screen sees an object, as `print sight` reports it: the
// object's middle (the centre of its first enabled solid collider, else its position) lies inside
// the view, and no solid collider but the object's own stands on the line from the camera to it.

#include <string>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

class SightCheck {
  public:
    // "clear", "blocked by NAME" (the object whose collider stands first on the line), or
    // "outside" (beyond the view's edges, or no camera draws).
    static std::string judge(engine::Engine& engine, const engine::SceneObject& object);
};

}  // namespace app
