/*
 * Makes one copy of the template at start, then runs a removal test and a re-creation test each
 * frame, in that order, with ind telling the second what the first has done. Removal is measured
 * from the template's place, re-creation from this component's own position.
 */
#include "game/vehicles/Destry2.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicles/TemplateCopy.h"
#include "game/vehicles/TrafficPlayer.h"

namespace game {

void Destry2::reflect(engine::TypeBuilder<Destry2>& b) {
    b.field("myRoot", &Destry2::myRoot)
        .field("myBody", &Destry2::myBody)
        .field("ob", &Destry2::ob)
        .field("ind", &Destry2::ind);
}

void Destry2::start() {
    if (!myRoot) return;
    ob = &TemplateCopy::make(world(), *myRoot, transform().position(), glm::quat(1, 0, 0, 0));
}

// An unset or vanished body counts as off screen, so it does not block removal or re-creation.
bool Destry2::bodyOnScreen() const {
    const engine::ShapeRenderer* body = myBody.get();
    return body && body->isVisible();
}

void Destry2::update() {
    const auto player = TrafficPlayer::position();
    if (!player || !myRoot) return;
    const glm::vec3 place = myRoot->transform().position();

    // Passes again on each frame spent out of range; ob is empty by then, so only ind is written
    // again.
    if (glm::distance(place, *player) > clearDistance && !bodyOnScreen()) {
        if (engine::SceneObject* copy = ob.get()) world().destroy(*copy);
        ob.reset();
        ind = 1;
    }
    // ind starts at 0, so nothing is made here until a removal has set it to 1. Setting it back to
    // 0 allows one copy per removal.
    if (glm::distance(transform().position(), *player) < clearDistance && !bodyOnScreen() && ind == 1) {
        ob = &TemplateCopy::make(world(), *myRoot, place, glm::quat(1, 0, 0, 0));
        ind = 0;
    }
}

}  // namespace game
