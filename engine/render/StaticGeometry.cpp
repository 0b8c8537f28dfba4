#include "engine/render/StaticGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

namespace {
void mark(SceneObject& o) {
    for (ShapeRenderer* r : o.getComponents<ShapeRenderer>()) r->isStatic = true;
    for (Transform* child : o.transform().children()) mark(child->object());
}
}  // namespace

void StaticGeometry::awake() {
    mark(object());
}

}  // namespace engine
