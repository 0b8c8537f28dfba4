/*
 * Destroys the objects of the direct children and keeps the display itself; the counter rises even
 * when there are no children.
 */
#include "packages/furnishing/InteriorDisplay.h"

#include "engine/core/World.h"

namespace packages {

void InteriorDisplay::Cleanup() {
    ++cleanupCount;
    for (engine::Transform* child : transform().children()) world().destroy(child->object());
}

void InteriorDisplay::reflect(engine::TypeBuilder<InteriorDisplay>& b) {
    b.field("cleanupCount", &InteriorDisplay::cleanupCount).method("Cleanup", &InteriorDisplay::Cleanup);
}

}  // namespace packages
