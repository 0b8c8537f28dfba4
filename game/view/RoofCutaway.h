#pragma once
// A room's ceiling that keeps out of the view of the player: each of its parts (a child of its
// object, with every shape under it) is drawn unless it (its own shapes, not what hangs from it)
// stands between the drawing camera and the target, from the target's feet to its head. Seen from inside the room the ceiling is whole; once
// the orbit camera rises above it, the parts over the player are cut away, and only those.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class ShapeRenderer;
}

namespace game {

class RoofCutaway : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;  // whom the camera must see: the player
    float height = 1.8f;                      // of the target, from its position up
    float margin = 0.6f;                      // how near the line of sight a part still counts as in the way

    // Whether the box from `lo` to `hi`, grown by `margin` across (in x and z), meets the segment
    // from `from` to `to`.
    static bool blocks(glm::vec3 lo, glm::vec3 hi, float margin, glm::vec3 from, glm::vec3 to);

    int parts() const { return static_cast<int>(parts_.size()); }
    int hidden() const;

    void start() override;
    // After the camera has moved for the frame (its object comes earlier in the scene).
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<RoofCutaway>& b);

  private:
    struct Part {
        std::vector<engine::Ref<engine::ShapeRenderer>> shapes;
        glm::vec3 lo{0.0f}, hi{0.0f};  // its own shapes' bounds in the world, taken at start
        bool hidden = false;
    };
    void show(Part& part, bool shown);

    std::vector<Part> parts_;
};

}  // namespace game
