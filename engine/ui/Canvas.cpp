/*
 * Puts a canvas on the world's list while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"

namespace engine {

void Canvas::onEnable() {
    world().list(*this);
}

void Canvas::onDisable() {
    world().unlist(*this);
}

}  // namespace engine
