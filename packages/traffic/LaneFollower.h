#pragma once
// Moves along a lane graph: straight along each link, through a curve at each node, at a speed
// that eases for sharp turns and never carries it past the stop point it is given. Holds its place
// on the graph (registered on its link) for others to keep their distance from, and carries the
// body of the component that rides it (a car, a person) along.

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/TrafficLanes.h"

namespace engine {
class Component;
}

namespace packages {

struct FollowerPace {
    float cruise = 10;  // on straight lanes
    float turn = 4;     // through a sharp turn
    float accel = 4;
    float decel = 8;  // the braking that stops are planned with
};

class LaneFollower {
  public:
    LaneFollower() = default;
    ~LaneFollower() { release(); }
    LaneFollower(const LaneFollower&) = delete;
    LaneFollower& operator=(const LaneFollower&) = delete;

    // Puts it on `link`, `distance` along it (clamped), at rest; false when the graph is unusable
    // or has no such link.
    bool place(TrafficLanes& lanes, int link, float distance);
    // Off the graph (it no longer counts for anyone's distance).
    void release();
    bool placed() const { return link_ >= 0 && lanes_; }

    // Free road from its front to the back of the next follower on its way, up to `horizon`.
    float clearAhead(float horizon) const;
    // One step of `dt`: goes at most `room` further (its stop point), easing for turns.
    void step(float dt, const FollowerPace& pace, float room);

    glm::vec3 position() const;
    // Facing the way it moves (kept through a standstill in the middle of a turn-around).
    glm::quat rotation() const;
    glm::vec3 heading() const { return heading_; }

    // --- For the component that rides it (which sets the body's length before placing it) -----
    // Puts it on `lanes` as place() does, with `owner` there at once (placing is a teleport, not a
    // drive); false when there is no such place.
    bool placeOwner(engine::Component& owner, TrafficLanes* lanes, int link, float distance);
    // The owner's start: on `link`, `distance` along it, or with link -1 on the lane nearest to
    // where the owner stands. Nothing when it is placed already (a spawned copy is).
    void startOwner(engine::Component& owner, TrafficLanes* lanes, int link, float distance);
    // Before a frame's step: back after being switched off, it takes up the lane nearest to where
    // the owner stands. false while it has no place.
    bool rejoin(engine::Component& owner, TrafficLanes* lanes);
    // A frame's step (the owner's frame time), then the owner's body moved there: by continuous
    // moves when it has an active Rigidbody, so that trigger volumes along the way see it.
    void drive(engine::Component& owner, const FollowerPace& pace, float room);

    int link() const { return link_; }
    int nextLink() const { return next_; }
    float distance() const { return s_; }
    float speed() const { return speed_; }
    // The number of its entry onto the link it is on (see TrafficLanes::enter).
    std::uint64_t joined() const { return joined_; }
    // Bumper to bumper, kept clear of the others'.
    float bodyLength() const { return bodyLength_; }
    void setBodyLength(float length);

  private:
    friend class TrafficLanes;  // keeps place_
    struct Curve {
        glm::vec3 from, control, to;
    };
    Curve corner(int in, int out, float radius) const;
    float cornerRadius(int in, int out) const;
    // How sharp the turn from `in` to `out` is: 0 straight on, 1 a right angle, 2 turning back.
    float sharpness(int in, int out) const;
    // step(), with where the follower ends up in `at`; false when it could not move.
    bool advance(float dt, const FollowerPace& pace, float room, glm::vec3& at);
    void moveOn();
    void pose(glm::vec3& position, glm::vec3& tangent) const;

    engine::Ref<TrafficLanes> lanes_;
    int link_ = -1;
    int prev_ = -1;
    int next_ = -1;
    float s_ = 0;
    float speed_ = 0;
    float radiusIn_ = 0;
    float radiusOut_ = 0;
    std::uint64_t joined_ = 0;
    // Its place in the list of those on its link.
    std::size_t place_ = 0;
    float bodyLength_ = 4;
    glm::vec3 heading_{0, 0, 1};
    // rotation() of the heading it was last worked out for.
    mutable glm::vec3 rotationOf_{0.0f};
    mutable glm::quat rotation_{1, 0, 0, 0};
    mutable bool rotationKnown_ = false;
    // The owner's, looked up once: a per-frame look-up by type is what a crowd would pay for most.
    engine::Ref<engine::Rigidbody> body_;
    bool bodyLooked_ = false;
};

}  // namespace packages
