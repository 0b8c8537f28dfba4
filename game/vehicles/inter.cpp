/*
 * Checks each frame whether the player is near the marker, with bb as a one-shot latch that drops
 * at the first hit and is not raised again here. While aa is off the latch stays armed, so
 * switching aa on later still works.
 */
#include "game/vehicles/inter.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicles/TemplateCopy.h"
#include "game/vehicles/TrafficPlayer.h"

namespace game {

void inter::reflect(engine::TypeBuilder<inter>& b) {
    b.field("myRoot", &inter::myRoot).field("aa", &inter::aa).field("bb", &inter::bb).field("qd", &inter::qd);
}

void inter::update() {
    const auto player = TrafficPlayer::position();
    if (!player || !aa || !qd) return;
    const glm::vec3 marker = qd->transform().position();
    if (glm::distance(marker, *player) < kSpawnDistance && bb) {
        service<engine::Log>().info("aaaaaaaaaaa");
        if (myRoot) TemplateCopy::make(world(), *myRoot, marker, glm::quat(1, 0, 0, 0));
        // Dropped even when myRoot is unset: the hit is then used up with no copy made.
        bb = false;
    }
}

}  // namespace game
