/*
 * Drives a car through its LaneFollower and adds a check for the player in the road. Each update
 * passes on the body length, rejoins the graph, takes the clear distance less the gap, and cuts
 * that down if the player is in the way. Without a manager or a player the room stays as it was.
 */
#include "packages/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "packages/traffic/AIManager.h"

namespace packages {

namespace {
// How far to either side of a car's path a standing player still counts as in its way.
constexpr float kPlayerHalfWidth = 0.5f;
// A player this far above or below is on another level (a bridge, a roof), not in the way.
constexpr float kPlayerHeightBand = 3;
}  // namespace

void TrafficCar::reflect(engine::TypeBuilder<TrafficCar>& b) {
    b.field("lanes", &TrafficCar::lanes)
        .field("cruiseSpeed", &TrafficCar::cruiseSpeed)
        .field("turnSpeed", &TrafficCar::turnSpeed)
        .field("accel", &TrafficCar::accel)
        .field("decel", &TrafficCar::decel)
        .field("length", &TrafficCar::length)
        .field("width", &TrafficCar::width)
        .field("gap", &TrafficCar::gap)
        .field("lookAhead", &TrafficCar::lookAhead)
        .field("link", &TrafficCar::link)
        .field("distance", &TrafficCar::distance);
}

bool TrafficCar::placeOn(int lane, float along) {
    follower_.setBodyLength(length);
    return follower_.placeOwner(*this, lanes.get(), lane, along);
}

void TrafficCar::start() {
    // TrafficLanes::enter() reads the body length, so it is set before the follower is put on a
    // link.
    follower_.setBodyLength(length);
    follower_.startOwner(*this, lanes.get(), link, distance);
}

void TrafficCar::onDisable() {
    follower_.release();
}

void TrafficCar::update() {
    follower_.setBodyLength(length);
    if (!follower_.rejoin(*this, lanes.get())) return;
    const float room = roomBeforePlayer(follower_.clearAhead(lookAhead) - gap);
    follower_.drive(*this, {cruiseSpeed, turnSpeed, accel, decel}, room);
}

float TrafficCar::roomBeforePlayer(float room) const {
    const AIManager* manager = AIManager::instance.get();
    const engine::SceneObject* player = manager ? manager->player.get() : nullptr;
    if (!player) return room;
    const glm::vec3 heading = follower_.heading();
    const glm::vec3 right(heading.z, 0, -heading.x);
    const glm::vec3 rel = player->transform().position() - follower_.position();
    const float ahead = glm::dot(rel, heading);
    // Measured from the car's middle, so half its length extends the reach: 25 + 4.5 / 2 = 27.25
    // by default.
    if (ahead <= 0 || ahead > lookAhead + length / 2) return room;
    if (std::fabs(glm::dot(rel, right)) > width / 2 + kPlayerHalfWidth ||
        std::fabs(rel.y) > kPlayerHeightBand)
        return room;
    // Takes off the half length and the gap: a player 10 ahead leaves 10 - 2.25 - 2 = 5.75, and
    // one nearer than 4.25 gives a negative room.
    return std::min(room, ahead - length / 2 - gap);
}

}  // namespace packages
