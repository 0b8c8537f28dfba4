/*
 * Compares the player's distance to the marker each frame and, on the first approach while
 * enabled, places an unrotated copy there. Clearing armed ends the watch.
 */
#include "game/vehicles/FirstVisitSpawner.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicles/TemplateCopy.h"
#include "game/vehicles/TrafficPlayer.h"

namespace game {

void FirstVisitSpawner::reflect(engine::TypeBuilder<FirstVisitSpawner>& b) {
    b.field("myRoot", &FirstVisitSpawner::prototype)
        .field("aa", &FirstVisitSpawner::enabled)
        .field("bb", &FirstVisitSpawner::armed)
        .field("qd", &FirstVisitSpawner::marker);
}

void FirstVisitSpawner::update() {
    const auto player = TrafficPlayer::position();
    if (!player || !enabled || !marker) return;
    const glm::vec3 at = marker->transform().position();
    // Strictly nearer: at exactly 20 units nothing happens yet.
    if (glm::distance(at, *player) < kSpawnDistance && armed) {
        service<engine::Log>().info("aaaaaaaaaaa");
        if (prototype) TemplateCopy::make(world(), *prototype, at, glm::quat(1, 0, 0, 0));
        // Cleared even when no prototype is set, so the approach is used up either way.
        armed = false;
    }
}

}  // namespace game
