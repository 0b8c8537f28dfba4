/*
 * Moves a point along a lane graph by its distance on the current link. drive() asks advance() for
 * one step, which picks a speed, adds the distance, hands over to the next link at each end and
 * reads the new place from pose(); the owner is then moved there. Link, next link and corner radii
 * are fixed on entering a link, so a curve keeps its shape while it is driven. The graph's list
 * for each link has to stay in driving order, because clearAhead() stops scanning early on that
 * assumption.
 */
#include "packages/traffic/LaneFollower.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "packages/traffic/NearestLane.h"

namespace packages {

namespace {

float cross2d(glm::vec3 a, glm::vec3 b) {
    return a.x * b.z - a.z * b.x;
}

glm::vec3 bezier(glm::vec3 a, glm::vec3 c, glm::vec3 b, float u) {
    const float v = 1 - u;
    return v * v * a + 2 * v * u * c + u * u * b;
}

glm::vec3 bezierTangent(glm::vec3 a, glm::vec3 c, glm::vec3 b, float u) {
    return 2 * (1 - u) * (c - a) + 2 * u * (b - c);
}

}  // namespace

// Leaves the old link before checking the new one, so a failed call ends off the graph. With no
// previous link the follower starts on the straight, not in the second half of a curve.
bool LaneFollower::place(TrafficLanes& lanes, int link, float distance) {
    release();
    if (!lanes.usable() || link < 0 || link >= lanes.linkCount()) return false;
    lanes_ = &lanes;
    link_ = link;
    prev_ = -1;
    radiusIn_ = 0;
    s_ = std::clamp(distance, 0.0f, lanes.length(link));
    speed_ = 0;
    next_ = lanes.pickNext(link);
    radiusOut_ = cornerRadius(link_, next_);
    heading_ = lanes.direction(link);
    joined_ = lanes.enter(link, *this);
    return true;
}

// Calling it again does nothing, as link_ is already -1. The graph is told first, while link_
// still names the list to leave.
void LaneFollower::release() {
    if (TrafficLanes* lanes = lanes_.get(); lanes && link_ >= 0) lanes->leave(link_, *this);
    lanes_.reset();
    link_ = -1;
}

void LaneFollower::setBodyLength(float length) {
    bodyLength_ = length;
    if (TrafficLanes* lanes = lanes_.get()) lanes->noteBody(length);
}

// Distances are between middles, so half of both bodies comes off: two bodies of 4 at 10 and 30
// leave 16. The result is negative when bodies overlap, and advance() treats that as no room. Only
// this link and the next one are searched.
float LaneFollower::clearAhead(float horizon) const {
    const TrafficLanes* lanes = lanes_.get();
    if (!lanes || link_ < 0) return horizon;
    // The others on the link stand in the order they follow it: those after this one are ahead
    // of it (further on, or as far and there first, so that of two side by side the later waits).
    // The look goes on only while a back nearer than the best found may still come, whatever the
    // length of the body it belongs to.
    const float reach = (lanes->longestBody() + bodyLength_) / 2;
    float best = horizon;
    const std::vector<LaneFollower*>& here = lanes->on(link_);
    const auto self = TrafficLanes::find(here, *this);
    if (self != here.end()) {
        for (auto it = self + 1; it != here.end(); ++it) {
            const LaneFollower* other = *it;
            if (other->s_ - s_ - reach >= best) break;
            best = std::min(best, other->s_ - s_ - (other->bodyLength_ + bodyLength_) / 2);
        }
    }
    const float toEnd = lanes->length(link_) - s_;
    if (next_ >= 0 && toEnd < horizon) {
        for (const LaneFollower* other : lanes->on(next_)) {
            // A link that leads back to itself would otherwise make the follower its own obstacle.
            if (other == this) continue;
            if (toEnd + other->s_ - reach >= best) break;
            best = std::min(best, toEnd + other->s_ - (other->bodyLength_ + bodyLength_) / 2);
        }
    }
    return best;
}

void LaneFollower::step(float dt, const FollowerPace& pace, float room) {
    glm::vec3 at;
    advance(dt, pace, room, at);
}

bool LaneFollower::advance(float dt, const FollowerPace& pace, float room, glm::vec3& at) {
    TrafficLanes* lanes = lanes_.get();
    if (!lanes || link_ < 0 || dt <= 0) return false;
    room = std::max(0.0f, room);
    // From v² = 2ad: with a decel of 8 and 4 units of room the limit is 8. The floor keeps a zero
    // decel from forbidding all movement.
    const float decel = std::max(pace.decel, 0.1f);
    // The speed from which it can still stop in the room left.
    float allowed = std::min(pace.cruise, std::sqrt(2 * decel * room));
    const float length = lanes->length(link_);
    // Sharpness is one minus the cosine of the turn, so bends under about 45 degrees keep cruise
    // speed and those beyond 120 degrees take half the turn speed.
    const auto turnSpeed = [&](int in, int out) {
        const float sharp = sharpness(in, out);
        if (sharp < 0.3f) return pace.cruise;
        return sharp > 1.5f ? pace.turn * 0.5f : pace.turn;
    };
    if (next_ >= 0) {
        // Judged from where this step ends, so that it enters the curve no faster than the curve allows.
        const float toCorner = length - radiusOut_ - s_ - speed_ * dt;
        const float v = turnSpeed(link_, next_);
        // Braking from this speed reaches the curve at v: with v 4, decel 8 and 3 units to go, the
        // limit is 8.
        allowed = std::min(allowed, toCorner > 0 ? std::sqrt(v * v + 2 * decel * toCorner) : v);
    }
    if (prev_ >= 0 && s_ < radiusIn_) allowed = std::min(allowed, turnSpeed(prev_, link_));
    // Speeding up is gradual; slowing to what the road ahead allows is never put off.
    speed_ = speed_ < allowed ? std::min(allowed, speed_ + pace.accel * dt) : allowed;
    s_ += std::min(speed_ * dt, room);
    const int from = link_;
    // A long step can cross several short links, so the overshoot carries over: 10.5 on a link of
    // 10 becomes 0.5 on the next.
    while (link_ >= 0 && s_ >= lanes->length(link_)) {
        s_ -= lanes->length(link_);
        moveOn();
    }
    if (link_ == from) lanes->advanced(link_, *this);
    glm::vec3 tangent;
    pose(at, tangent);
    tangent.y = 0;
    // In a turn-around the tangent can shrink to nothing midway; the last heading then stays, as
    // normalizing it would give NaN.
    if (glm::length(tangent) > 1e-4f) heading_ = glm::normalize(tangent);
    return true;
}

// Leaving comes before link_ changes, and entering after. The outgoing radius becomes the incoming
// one, so both halves of the curve are built from the same values and meet at the node.
void LaneFollower::moveOn() {
    TrafficLanes& lanes = *lanes_;
    lanes.leave(link_, *this);
    prev_ = link_;
    link_ = next_;
    radiusIn_ = radiusOut_;
    next_ = lanes.pickNext(link_);
    radiusOut_ = cornerRadius(link_, next_);
    joined_ = lanes.enter(link_, *this);
}

// At most half of either link, so that the curves at a link's two ends never overlap.
float LaneFollower::cornerRadius(int in, int out) const {
    const TrafficLanes& lanes = *lanes_;
    return std::min({lanes.cornerRadius, lanes.length(in) / 2, lanes.length(out) / 2});
}

float LaneFollower::sharpness(int in, int out) const {
    return 1 - glm::dot(lanes_->direction(in), lanes_->direction(out));
}

// The curve starts and ends on the two offset lanes, with their crossing as control point, which
// makes it leave and join each lane along its direction. Near-parallel links have no usable
// crossing, so the midpoint serves instead.
LaneFollower::Curve LaneFollower::corner(int in, int out, float radius) const {
    const TrafficLanes& lanes = *lanes_;
    const glm::vec3 node = lanes.linkEnd(in);
    const glm::vec3 din = lanes.direction(in), dout = lanes.direction(out);
    const glm::vec3 p1 = node + lanes.right(in) * lanes.laneOffset;
    const glm::vec3 p2 = node + lanes.right(out) * lanes.laneOffset;
    glm::vec3 control = (p1 + p2) * 0.5f;
    const float denom = cross2d(din, dout);
    if (std::fabs(denom) > 1e-3f) {
        // Where the two offset lines cross, on the ground.
        const float t = cross2d(p2 - p1, dout) / denom;
        control = p1 + din * t;
        control.y = node.y;
    }
    return {p1 - din * radius, control, p2 + dout * radius};
}

// A curve is split at the node: the old link covers u from 0 to 0.5, the new one 0.5 to 1. With
// radius 4 on a link of 20, a distance of 18 gives 0.25, and 2 on the next link gives 0.75.
void LaneFollower::pose(glm::vec3& position, glm::vec3& tangent) const {
    const TrafficLanes& lanes = *lanes_;
    const float length = lanes.length(link_);
    if (prev_ >= 0 && s_ < radiusIn_) {
        const Curve c = corner(prev_, link_, radiusIn_);
        const float u = 0.5f + 0.5f * s_ / radiusIn_;
        position = bezier(c.from, c.control, c.to, u);
        tangent = bezierTangent(c.from, c.control, c.to, u);
    } else if (next_ >= 0 && radiusOut_ > 0 && s_ > length - radiusOut_) {
        const Curve c = corner(link_, next_, radiusOut_);
        const float u = 0.5f * (s_ - (length - radiusOut_)) / radiusOut_;
        position = bezier(c.from, c.control, c.to, u);
        tangent = bezierTangent(c.from, c.control, c.to, u);
    } else {
        position = lanes.linkStart(link_) + lanes.direction(link_) * s_ + lanes.right(link_) * lanes.laneOffset;
        tangent = lanes.direction(link_);
    }
}

glm::vec3 LaneFollower::position() const {
    if (!placed()) return glm::vec3(0);
    glm::vec3 p, tangent;
    pose(p, tangent);
    return p;
}

glm::quat LaneFollower::rotation() const {
    // Along a straight link the heading stays the very same from step to step.
    if (!rotationKnown_ || std::memcmp(&heading_, &rotationOf_, sizeof heading_) != 0) {
        const float yaw = std::atan2(heading_.x, heading_.z);
        rotation_ = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
        rotationOf_ = heading_;
        rotationKnown_ = true;
    }
    return rotation_;
}

bool LaneFollower::placeOwner(engine::Component& owner, TrafficLanes* lanes, int link, float distance) {
    if (!lanes || !place(*lanes, link, distance)) return false;
    owner.transform().setPosition(position());
    owner.transform().setRotation(rotation());
    return true;
}

// A link given but not on the graph leaves the owner unplaced; there is no fall-back to the
// nearest lane.
void LaneFollower::startOwner(engine::Component& owner, TrafficLanes* lanes, int link, float distance) {
    if (placed() || !lanes) return;
    if (link >= 0) {
        placeOwner(owner, lanes, link, distance);
    } else {
        const NearestLane at = NearestLane::of(*lanes, owner.transform().position());
        if (at.link >= 0) placeOwner(owner, lanes, at.link, at.distance);
    }
}

// Taking up a lane again teleports the owner onto it and starts from rest.
bool LaneFollower::rejoin(engine::Component& owner, TrafficLanes* lanes) {
    if (placed()) return true;
    if (!lanes) return false;
    const NearestLane at = NearestLane::of(*lanes, owner.transform().position());
    return at.link >= 0 && placeOwner(owner, lanes, at.link, at.distance);
}

// Needs a placed follower, so rejoin() has to succeed first: position() is the origin while
// unplaced, and the owner would be moved there.
void LaneFollower::drive(engine::Component& owner, const FollowerPace& pace, float room) {
    // The step ends with where it stands.
    glm::vec3 at;
    if (!advance(owner.world().time().deltaTime(), pace, room, at)) at = position();
    // A missing Rigidbody is remembered too, so one added after the first drive() goes unnoticed.
    if (!bodyLooked_) {
        body_ = owner.object().getComponent<engine::Rigidbody>();
        bodyLooked_ = true;
    }
    if (engine::Rigidbody* body = body_.get(); body && body->isActiveAndEnabled()) {
        body->move(at, rotation());
    } else {
        owner.transform().setPosition(at);
        owner.transform().setRotation(rotation());
    }
}

}  // namespace packages
