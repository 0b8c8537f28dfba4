/*
 * Marks the shapes of its object and of everything below it as static when it awakes, through the
 * render service if there is one, else by setting the flag on the shape itself.
 */
#include "engine/render/StaticGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

namespace {
void mark(SceneObject& o, RenderSystem* render) {
    for (ShapeRenderer* r : o.getComponents<ShapeRenderer>()) {
        if (render) {
            render->markStatic(*r);
        } else {
            r->isStatic = true;
        }
    }
    for (Transform* child : o.transform().children()) mark(child->object(), render);
}
}  // namespace

void StaticGeometry::awake() {
    mark(object(), findService<RenderSystem>());
}

}  // namespace engine
