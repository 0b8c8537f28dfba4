// Traffic cars on their lanes: through a junction with a turn (slowing for it), stopping behind a
// stopped car and before the player standing in the way, and going on once the way is clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "tests/packages/traffic/TrafficFixture.h"

namespace packages::testing {
namespace {

// A road north from the origin to a junction at z = 50, where it turns east or west (no straight
// on); each arm leads back. Lanes keep 3.5 to the right.
const char* const kJunction = R"({ "objects": [
  { "name": "Roads", "components": [ { "type": "TrafficLanes", "laneOffset": 3.5, "cornerRadius": 6,
      "nodes": [[0, 0, 0], [0, 0, 50], [50, 0, 50], [-50, 0, 50]],
      "links": [[0, 1], [1, 2], [1, 3], [2, 1], [3, 1], [1, 0]] } ] },
  { "name": "Car", "components": [
      { "type": "TrafficCar", "lanes": "Roads", "link": 0, "distance": 0, "cruiseSpeed": 10, "turnSpeed": 4 },
      { "type": "Rigidbody", "isKinematic": true },
      { "type": "Collider", "size": [2, 1.5, 4.5] } ] }
] })";

TEST_F(TrafficFixture, CarFollowsItsLaneThroughAJunctionAndTurns) {
    ASSERT_TRUE(load("Junction", kJunction));
    TrafficCar& c = car("Car");
    float topSpeed = 0, cornerSpeed = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        const LaneFollower& f = c.follower();
        const glm::vec3 p = object("Car").transform().position();
        if (f.link() == 0) {
            topSpeed = std::max(topSpeed, f.speed());
            // On the way north it keeps to its lane, 3.5 right of the road's line, until the corner.
            if (p.z < 44) {
                EXPECT_NEAR(p.x, 3.5f, 1e-3f) << "at z " << p.z;
            }
        }
        // The curve: the last 6 of the way north and the first 6 of the arm.
        const bool curving = f.link() == 0 ? f.distance() > 44 : f.distance() < 6;
        if (curving) cornerSpeed = std::max(cornerSpeed, f.speed());
    }
    const LaneFollower& f = c.follower();
    ASSERT_TRUE(f.link() == 1 || f.link() == 2) << "took link " << f.link();
    const float side = f.link() == 1 ? 1.0f : -1.0f;  // east or west
    const glm::vec3 p = object("Car").transform().position();
    EXPECT_GT(p.x * side, 20) << "went on along the arm it turned into";
    // East-bound keeps right: south of the east-west line; west-bound: north of it.
    EXPECT_NEAR(p.z, 50 - 3.5f * side, 1e-3f);
    EXPECT_NEAR(glm::dot(f.heading(), glm::vec3(side, 0, 0)), 1, 1e-3f);
    EXPECT_NEAR(topSpeed, 10, 1e-3f) << "reached street speed";
    EXPECT_LE(cornerSpeed, 4 + 1e-3f) << "slowed for the turn";
    EXPECT_GT(cornerSpeed, 1) << "but did not stop for it";
}

// A long straight lane with a car at the start and another 60 along it.
const char* const kStraight = R"({ "objects": [
  { "name": "Walker", "position": [100, 0, 0] },
  { "name": "Traffic", "components": [ { "type": "AIManager", "player": "Walker" } ] },
  { "name": "Roads", "components": [ { "type": "TrafficLanes", "laneOffset": 3.5,
      "nodes": [[0, 0, 0], [0, 0, 400]], "links": [[0, 1], [1, 0]] } ] },
  { "name": "Behind", "components": [ { "type": "TrafficCar", "lanes": "Roads", "link": 0, "distance": 0 } ] },
  { "name": "Ahead", "components": [ { "type": "TrafficCar", "lanes": "Roads", "link": 0, "distance": 60,
                                        "cruiseSpeed": 0 } ] }
] })";

TEST_F(TrafficFixture, CarStopsBehindAStoppedCarAndGoesOnWhenItMoves) {
    ASSERT_TRUE(load("Straight", kStraight));
    run(12);
    const LaneFollower& behind = car("Behind").follower();
    EXPECT_EQ(behind.speed(), 0);
    const float bumperGap = 60 - behind.distance() - 4.5f;
    EXPECT_GE(bumperGap, 2 - 1e-3f) << "never closer than its gap";
    EXPECT_LE(bumperGap, 2.5f) << "closes up to it";

    car("Ahead").cruiseSpeed = 10;
    run(6);
    EXPECT_GT(behind.distance(), 90) << "went on behind it";
    EXPECT_GE(car("Ahead").follower().distance() - behind.distance() - 4.5f, 2 - 1e-3f);
}

TEST_F(TrafficFixture, CarStopsBeforeThePlayerInItsWayOnly) {
    struct Case {
        const char* what;
        glm::vec3 player;
        bool stops;
    };
    const Case cases[] = {
        {"on its lane ahead", {3.5f, 0, 40}, true},   {"at its side of the lane", {4.8f, 0, 40}, true},
        {"on the other lane", {-3.5f, 0, 40}, false}, {"on the pavement", {9, 0, 40}, false},
        {"behind it", {3.5f, 0, -5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        ASSERT_TRUE(load("Straight", kStraight));
        engine().world().destroy(object("Ahead"));
        place("Walker", c.player);
        run(10);
        const float front = object("Behind").transform().position().z + 4.5f / 2;
        if (c.stops) {
            EXPECT_EQ(car("Behind").follower().speed(), 0);
            EXPECT_LE(front, 40 - 2 + 1e-3f);
            EXPECT_GE(front, 40 - 3);
            // Once the player steps off the road, it goes on.
            place("Walker", {20, 0, 40});
            run(5);
            EXPECT_GT(object("Behind").transform().position().z, 60);
        } else {
            EXPECT_GT(front, 60);
        }
    }
}

}  // namespace
}  // namespace packages::testing
