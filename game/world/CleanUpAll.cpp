/*
 * Finds the interior displays through the world at each call, so no list of them is kept, and
 * registers CleanupScene for calls by name.
 */
#include "game/world/CleanUpAll.h"

#include "engine/core/World.h"
#include "packages/furnishing/InteriorDisplay.h"

namespace game {

void CleanUpAll::CleanupScene() {
    for (packages::InteriorDisplay* display : world().findAll<packages::InteriorDisplay>())
        display->Cleanup();
}

void CleanUpAll::reflect(engine::TypeBuilder<CleanUpAll>& b) {
    b.method("CleanupScene", &CleanUpAll::CleanupScene);
}

}  // namespace game
