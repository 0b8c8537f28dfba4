/*
 * Looks the player up afresh on each call through the AIManager instance, and returns an empty
 * result when either link is null, so callers must test it before use.
 */
#include "game/vehicles/TrafficPlayer.h"

#include "engine/core/Transform.h"
#include "packages/traffic/AIManager.h"

namespace game {

std::optional<glm::vec3> TrafficPlayer::position() {
    const packages::AIManager* manager = packages::AIManager::instance.get();
    if (!manager) return std::nullopt;
    const engine::SceneObject* player = manager->player.get();
    if (!player) return std::nullopt;
    return player->transform().position();
}

}  // namespace game
