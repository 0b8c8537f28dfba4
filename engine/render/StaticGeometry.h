#pragma once
// Marks every shape below its object as static scenery (ShapeRenderer::isStatic), so that the
// window draws the lot as a few baked meshes instead of one draw a shape. For dressing that stands
// still while its scene is loaded: buildings' windows and roofs, pavements, trees, lamps, fences.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class StaticGeometry : public Component {
  public:
    void awake() override;
    static void reflect(TypeBuilder<StaticGeometry>&) {}
};

}  // namespace engine
