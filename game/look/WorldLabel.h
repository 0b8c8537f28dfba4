#pragma once
// A name that stands in the world: each GUI pass projects a point above its object through the
// active camera and draws an immediate-mode label there, while the point lies in front of the
// camera, on the screen and within `maxDistance`, no wall stands between camera and point, and the
// game is not paused. A door's sign, readable from the street; it lies under the HUD's widgets.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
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
    // The colliders that hide a name behind them: the buildings' layer, as the camera's own line
    // of sight sees them.
    engine::LayerMask wallMask{1u << 8};
    int checkEvery = 6;  // frames between two looks for a wall in the way (a ray cast each)

    // Where `point` lands on a screen of `width` x `height` pixels (origin at the top left), or
    // none when it is behind the camera, off the screen or farther than `maxDistance`.
    static std::optional<glm::vec2> project(const engine::CameraView& view, glm::vec3 point,
                                            float maxDistance, int width, int height);

    void onGUI() override;
    static void reflect(engine::TypeBuilder<WorldLabel>& b);

  private:
    // Whether a wall on `wallMask` stands between `eye` and `point`; looked for again only every
    // `checkEvery` frames while the label stays on screen.
    bool behindWall(glm::vec3 eye, glm::vec3 point);

    bool walled_ = false;
    std::int64_t checkedAt_ = -1;  // the frame of the last look, -1: none while on screen
};

}  // namespace game
