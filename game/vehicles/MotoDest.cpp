#include "game/vehicles/MotoDest.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueText.h"
#include "engine/core/World.h"
#include "engine/physics/VehicleBody.h"
#include "game/vehicles/TemplateCopy.h"
#include "game/vehicles/TrafficPlayer.h"
#include "packages/traffic/AIManager.h"

namespace game {

void MotoDest::reflect(engine::TypeBuilder<MotoDest>& b) {
    b.field("clearDistance", &MotoDest::clearDistance)
        .field("myRoot", &MotoDest::myRoot)
        .field("ind", &MotoDest::ind)
        .field("ob", &MotoDest::ob)
        .field("pos", &MotoDest::pos)
        .field("human", &MotoDest::human)
        .field("vehicle", &MotoDest::vehicle);
}

void MotoDest::start() {
    if (!myRoot) return;
    ob = &TemplateCopy::make(world(), *myRoot, transform().position(), transform().rotation());
}

void MotoDest::update() {
    // The marker stays where the copy last stood; a copy destroyed by anything else leaves it there.
    if (ind == 0 && pos && ob) pos->transform().setPosition(ob->transform().position());
    const auto player = TrafficPlayer::position();
    if (!player || !pos) return;

    if (glm::distance(pos->transform().position(), *player) > clearDistance && ind == 0) remove();
    // Measured again: neither the marker nor the player has moved, so a removal is never undone here.
    if (glm::distance(pos->transform().position(), *player) < clearDistance && ind == 1) recreate();
}

void MotoDest::remove() {
    engine::SceneObject* copy = ob.get();
    if (!copy || !myRoot) return;
    const glm::vec3 at = copy->transform().position();
    service<engine::Log>().info("(" + engine::ValueText::ofFloat(at.x) + ", " +
                                engine::ValueText::ofFloat(at.y) + ", " + engine::ValueText::ofFloat(at.z) +
                                ")");
    myRoot->transform().setPosition(at + glm::vec3(0, 1, 0));
    myRoot->transform().setRotation(copy->transform().rotation());
    ind = 1;
    world().destroy(*copy);
    ob.reset();
    countCopy(-1);
}

void MotoDest::recreate() {
    if (!myRoot) return;
    engine::SceneObject& copy =
        TemplateCopy::make(world(), *myRoot, myRoot->transform().position(), myRoot->transform().rotation());
    // Brought back a unit above where it was left, a vehicle comes down onto its wheels and rests
    // there, rather than waiting in the air for a rider.
    if (auto* body = copy.getComponent<engine::VehicleBody>()) body->wake();
    ob = &copy;
    ind = 0;
    countCopy(+1);
}

void MotoDest::countCopy(int delta) const {
    packages::AIManager* manager = packages::AIManager::instance.get();
    if (!manager) return;
    if (human) manager->personCount += delta;
    if (vehicle) manager->vehicleCount += delta;
}

}  // namespace game
