#pragma once
// Makes the parts of a figure in code: joints as child objects and the shapes that hang on them,
// each shape offset along its joint so that turning the joint swings the limb about its end.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/render/ShapeMesh.h"

namespace engine {
class Component;
class ShapeRenderer;
class Transform;
}  // namespace engine

namespace game {

class FigureBuilder {
  public:
    // A joint named `name`, a child of `parent` at `at` in the parent's frame.
    static engine::Transform& joint(engine::Transform& parent, const char* name, glm::vec3 at);
    // A shape on the joint: `size` its extents, `center` where its middle sits from the joint.
    static engine::ShapeRenderer& shape(engine::Transform& joint, engine::ShapeKind kind, glm::vec3 size,
                                        glm::vec3 center, glm::vec3 color);
    // The figure's own child of `parent`, the joint its parts hang from, in place of an earlier
    // build (a copy of a built figure carries one along).
    static engine::Transform& root(engine::Transform& parent);
    // Whether the drawing camera sees a sphere; true without a camera (nothing decides against
    // posing then).
    static bool seen(const engine::Component& by, glm::vec3 center, float radius);

  private:
    static void removeOld(engine::Transform& parent, const char* rootName);
};

// A step of `k` (0 to 1) of the way from `from` to `to`: how a pose eases into the next.
inline float approach(float from, float to, float k) {
    return from + (to - from) * k;
}
// A turn about the side axis: positive swings a hanging limb's end forward.
inline glm::quat swing(float degrees) {
    return glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
}
// A turn about the forward axis: positive lifts a hanging limb's end to the right (+x).
inline glm::quat spread(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
// A turn about the vertical axis: positive turns a limb's end that points ahead to the right (+x).
inline glm::quat turn(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

}  // namespace game
