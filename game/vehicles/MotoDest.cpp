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
        .field("myRoot", &MotoDest::prototype)
        .field("ind", &MotoDest::removed)
        .field("ob", &MotoDest::copy)
        .field("pos", &MotoDest::marker)
        .field("human", &MotoDest::human)
        .field("vehicle", &MotoDest::vehicle);
}

void MotoDest::start() {
    if (!prototype) return;
    copy = &TemplateCopy::make(world(), *prototype, transform().position(), transform().rotation());
}

void MotoDest::update() {
    // The marker stays where the copy last stood; a copy destroyed by anything else leaves it there.
    if (removed == 0 && marker && copy) marker->transform().setPosition(copy->transform().position());
    const auto player = TrafficPlayer::position();
    if (!player || !marker) return;

    if (glm::distance(marker->transform().position(), *player) > clearDistance && removed == 0) remove();
    // Measured again: neither the marker nor the player has moved, so a removal is never undone here.
    if (glm::distance(marker->transform().position(), *player) < clearDistance && removed == 1) recreate();
}

void MotoDest::remove() {
    engine::SceneObject* live = copy.get();
    if (!live || !prototype) return;
    const glm::vec3 at = live->transform().position();
    service<engine::Log>().info("(" + engine::ValueText::ofFloat(at.x) + ", " +
                                engine::ValueText::ofFloat(at.y) + ", " + engine::ValueText::ofFloat(at.z) +
                                ")");
    prototype->transform().setPosition(at + glm::vec3(0, 1, 0));
    prototype->transform().setRotation(live->transform().rotation());
    removed = 1;
    world().destroy(*live);
    copy.reset();
    countCopy(-1);
}

void MotoDest::recreate() {
    if (!prototype) return;
    engine::SceneObject& made = TemplateCopy::make(world(), *prototype, prototype->transform().position(),
                                                   prototype->transform().rotation());
    // Brought back a unit above where it was left, a vehicle comes down onto its wheels and rests
    // there, rather than waiting in the air for a rider.
    if (auto* body = made.getComponent<engine::VehicleBody>()) body->wake();
    copy = &made;
    removed = 0;
    countCopy(+1);
}

// The two flags are independent: with both set, one removal lowers both counts by 1; with neither
// set, no count changes.
void MotoDest::countCopy(int delta) const {
    packages::AIManager* manager = packages::AIManager::instance.get();
    if (!manager) return;
    if (human) manager->personCount += delta;
    if (vehicle) manager->vehicleCount += delta;
}

}  // namespace game
