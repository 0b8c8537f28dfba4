/*
 * Hands placement, start, release and motion to a LaneFollower, with each update rejoining the
 * graph first and driving only when that succeeds.
 */
#include "packages/traffic/Pedestrian.h"

namespace packages {

namespace {
constexpr float kBodyDepth = 0.5f;
}  // namespace

Pedestrian::Pedestrian() {
    follower_.setBodyLength(kBodyDepth);
}

void Pedestrian::reflect(engine::TypeBuilder<Pedestrian>& b) {
    b.field("paths", &Pedestrian::paths)
        .field("walkSpeed", &Pedestrian::walkSpeed)
        .field("spacing", &Pedestrian::spacing)
        .field("link", &Pedestrian::link)
        .field("distance", &Pedestrian::distance);
}

bool Pedestrian::placeOn(int path, float along) {
    return follower_.placeOwner(*this, paths.get(), path, along);
}

void Pedestrian::start() {
    follower_.startOwner(*this, paths.get(), link, distance);
}

void Pedestrian::onDisable() {
    follower_.release();
}

void Pedestrian::update() {
    if (!follower_.rejoin(*this, paths.get())) return;
    // People turn on the spot, so a turn-around costs them no slowing beyond a stroll.
    const FollowerPace pace{walkSpeed, walkSpeed * 0.6f, 2, 4};
    // Looks four spacings ahead and keeps one of them free: at the default 1.2 it looks 4.8 ahead,
    // and 3 clear leaves 3 - 1.2 = 1.8 to walk.
    follower_.drive(*this, pace, follower_.clearAhead(4 * spacing) - spacing);
}

}  // namespace packages
