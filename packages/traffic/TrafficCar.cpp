#include "packages/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/AIManager.h"
#include "packages/traffic/NearestLane.h"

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
    TrafficLanes* graph = lanes.get();
    if (!graph || !follower_.place(*graph, lane, along)) return false;
    follower_.bodyLength = length;
    // Placing is a teleport: the car appears there, it does not drive there.
    transform().setPosition(follower_.position());
    transform().setRotation(follower_.rotation());
    return true;
}

void TrafficCar::start() {
    if (follower_.placed()) return;
    TrafficLanes* graph = lanes.get();
    if (!graph) return;
    if (link >= 0) {
        placeOn(link, distance);
    } else {
        const NearestLane at = NearestLane::of(*graph, transform().position());
        if (at.link >= 0) placeOn(at.link, at.distance);
    }
}

void TrafficCar::onDisable() {
    follower_.release();
}

void TrafficCar::update() {
    if (!follower_.placed()) {
        // Back after being switched off: it takes up the lane nearest to where it stands.
        TrafficLanes* graph = lanes.get();
        if (!graph) return;
        const NearestLane at = NearestLane::of(*graph, transform().position());
        if (at.link < 0 || !placeOn(at.link, at.distance)) return;
    }
    follower_.bodyLength = length;
    const float room = roomBeforePlayer(follower_.clearAhead(lookAhead) - gap);
    const FollowerPace pace{cruiseSpeed, turnSpeed, accel, decel};
    follower_.step(world().time().deltaTime(), pace, room);
    moveBody();
}

float TrafficCar::roomBeforePlayer(float room) const {
    const AIManager* manager = AIManager::instance.get();
    const engine::SceneObject* player = manager ? manager->player.get() : nullptr;
    if (!player) return room;
    const glm::vec3 heading = follower_.heading();
    const glm::vec3 right(heading.z, 0, -heading.x);
    const glm::vec3 rel = player->transform().position() - follower_.position();
    const float ahead = glm::dot(rel, heading);
    if (ahead <= 0 || ahead > lookAhead + length / 2) return room;
    if (std::fabs(glm::dot(rel, right)) > width / 2 + kPlayerHalfWidth ||
        std::fabs(rel.y) > kPlayerHeightBand)
        return room;
    return std::min(room, ahead - length / 2 - gap);
}

void TrafficCar::moveBody() {
    if (!bodyLooked_) {
        body_ = object().getComponent<engine::Rigidbody>();
        bodyLooked_ = true;
    }
    if (engine::Rigidbody* body = body_.get(); body && body->isActiveAndEnabled()) {
        body->movePosition(follower_.position());
        body->moveRotation(follower_.rotation());
    } else {
        transform().setPosition(follower_.position());
        transform().setRotation(follower_.rotation());
    }
}

}  // namespace packages
