#pragma once
// A name that stands in the world: each GUI pass projects a point above its object through the
// active camera and draws an immediate-mode label there, while the point lies in front of the
// camera, on the screen and within `maxDistance`, and the game is not paused. A door's sign,
// readable from the street.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraView.h"

namespace game {

class WorldLabel : public engine::Component {
  public:
    std::string text;
    float height = 4;  // above the object's position
    float maxDistance = 45;
    float fontScale = 0.045f;  // of the screen's height
    glm::vec3 color{1.0f, 0.95f, 0.7f};

    // Where `point` lands on a screen of `width` x `height` pixels (origin at the top left), or
    // none when it is behind the camera, off the screen or farther than `maxDistance`.
    static std::optional<glm::vec2> project(const engine::CameraView& view, glm::vec3 point,
                                            float maxDistance, int width, int height);

    void onGUI() override;
    static void reflect(engine::TypeBuilder<WorldLabel>& b);
};

}  // namespace game
