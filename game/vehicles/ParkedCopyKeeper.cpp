/*
 * Swaps a parked vehicle's copy in and out by the player's distance, with removed carrying the
 * state between frames. Both changes wait until the body is off screen.
 */
#include "game/vehicles/ParkedCopyKeeper.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicles/TemplateCopy.h"
#include "game/vehicles/TrafficPlayer.h"

namespace game {

void ParkedCopyKeeper::reflect(engine::TypeBuilder<ParkedCopyKeeper>& b) {
    b.field("myRoot", &ParkedCopyKeeper::prototype)
        .field("myBody", &ParkedCopyKeeper::body)
        .field("ob", &ParkedCopyKeeper::copy)
        .field("ind", &ParkedCopyKeeper::removed);
}

void ParkedCopyKeeper::start() {
    if (!prototype) return;
    copy = &TemplateCopy::make(world(), *prototype, transform().position(), glm::quat(1, 0, 0, 0));
}

bool ParkedCopyKeeper::bodyOnScreen() const {
    const engine::ShapeRenderer* drawn = body.get();
    // An unset or vanished body counts as off screen, leaving distance alone to decide.
    return drawn && drawn->isVisible();
}

void ParkedCopyKeeper::update() {
    const auto player = TrafficPlayer::position();
    if (!player || !prototype) return;
    const glm::vec3 place = prototype->transform().position();

    if (glm::distance(place, *player) > clearDistance && !bodyOnScreen()) {
        if (engine::SceneObject* live = copy.get()) world().destroy(*live);
        copy.reset();
        // Set even if the copy was already gone, so one destroyed elsewhere can also return.
        removed = 1;
    }
    // Measured from this object, whereas removal measures from the template's place, where the new
    // copy is put.
    if (glm::distance(transform().position(), *player) < clearDistance && !bodyOnScreen() && removed == 1) {
        copy = &TemplateCopy::make(world(), *prototype, place, glm::quat(1, 0, 0, 0));
        removed = 0;
    }
}

}  // namespace game
