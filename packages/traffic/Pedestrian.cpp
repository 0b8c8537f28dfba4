#include "packages/traffic/Pedestrian.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/NearestLane.h"

namespace packages {

namespace {
constexpr float kBodyDepth = 0.5f;
}  // namespace

void Pedestrian::reflect(engine::TypeBuilder<Pedestrian>& b) {
    b.field("paths", &Pedestrian::paths)
        .field("walkSpeed", &Pedestrian::walkSpeed)
        .field("spacing", &Pedestrian::spacing)
        .field("link", &Pedestrian::link)
        .field("distance", &Pedestrian::distance);
}

bool Pedestrian::placeOn(int path, float along) {
    TrafficLanes* graph = paths.get();
    if (!graph || !follower_.place(*graph, path, along)) return false;
    follower_.bodyLength = kBodyDepth;
    transform().setPosition(follower_.position());
    transform().setRotation(follower_.rotation());
    return true;
}

void Pedestrian::start() {
    if (follower_.placed()) return;
    TrafficLanes* graph = paths.get();
    if (!graph) return;
    if (link >= 0) {
        placeOn(link, distance);
    } else {
        const NearestLane at = NearestLane::of(*graph, transform().position());
        if (at.link >= 0) placeOn(at.link, at.distance);
    }
}

void Pedestrian::onDisable() {
    follower_.release();
}

void Pedestrian::update() {
    if (!follower_.placed()) {
        TrafficLanes* graph = paths.get();
        if (!graph) return;
        const NearestLane at = NearestLane::of(*graph, transform().position());
        if (at.link < 0 || !placeOn(at.link, at.distance)) return;
    }
    // People turn on the spot, so a turn-around costs them no slowing beyond a stroll.
    const FollowerPace pace{walkSpeed, walkSpeed * 0.6f, 2, 4};
    follower_.step(world().time().deltaTime(), pace, follower_.clearAhead(4 * spacing) - spacing);
    moveBody();
}

void Pedestrian::moveBody() {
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
