#pragma once
// What a scene object looks like: one of the basic shapes, its size and colour.

#include <cstddef>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

class ShapeRenderer : public Component {
  public:
    // Sized by the object's scale times `size`.
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 color{0.8f, 0.8f, 0.8f};
    // Whether it darkens what lies under it. Off for what stands in a room above everyone (a
    // ceiling, its lights) and for walls that meet the floor along their length.
    bool castShadows = true;
    // Never moves, changes or goes while its scene is loaded (the town's buildings, trees, street
    // markings): the window may bake it into one mesh with its neighbours. Set by StaticGeometry.
    bool isStatic = false;

    // Whether it is enabled and inside the view of any enabled camera, as the scene stands now.
    bool isVisible() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<ShapeRenderer>& b);

  private:
    friend class RenderSystem;
    std::size_t renderSlot_ = 0;  // where the render service keeps it while it is enabled
    std::size_t movingSlot_ = 0;  // and where among the moving shapes, when it is one
};

}  // namespace engine
