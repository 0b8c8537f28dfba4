// People on the pavements: they keep to their paths, turn back at a path's end, and keep apart
// from the one ahead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "tests/packages/traffic/TrafficFixture.h"

namespace packages::testing {
namespace {

// A pavement 20 long that ends at both sides; people keep 0.6 to their right.
const char* const kPavement = R"({ "objects": [
  { "name": "Pavements", "components": [ { "type": "TrafficLanes", "laneOffset": 0.6, "cornerRadius": 1,
      "nodes": [[0, 0, 0], [20, 0, 0]], "links": [[0, 1], [1, 0]] } ] },
  { "name": "Slow", "components": [ { "type": "Pedestrian", "paths": "Pavements", "link": 0, "distance": 6,
                                       "walkSpeed": 0.8 } ] },
  { "name": "Quick", "components": [ { "type": "Pedestrian", "paths": "Pavements", "link": 0, "distance": 2,
                                        "walkSpeed": 2 } ] }
] })";

// The slow walker starts 4 ahead of the quick one on the same link. The quick one gains 1.2 a
// second, so it soon has to queue, and both must still turn at the ends.
TEST_F(TrafficFixture, PeopleStayOnThePavementTurnAtItsEndsAndKeepApart) {
    ASSERT_TRUE(load("Pavement", kPavement));
    float farthest = 0, nearestApart = 1e9f;
    bool cameBack = false;
    for (int i = 0; i < 60 * 60; ++i) {
        frame();
        for (const char* who : {"Slow", "Quick"}) {
            const glm::vec3 p = object(who).transform().position();
            // The x bounds allow 1.1 beyond the end nodes at 0 and 20. The z bound is the lane
            // offset of 0.6 on either side of the centre line, plus a thousandth for rounding.
            ASSERT_GE(p.x, -1.1f) << who;
            ASSERT_LE(p.x, 21.1f) << who;
            ASSERT_LE(std::fabs(p.z), 0.6f + 1e-3f) << who << " left the pavement";
        }
        const LaneFollower& slow = person("Slow").follower();
        const LaneFollower& quick = person("Quick").follower();
        farthest = std::max(farthest, object("Slow").transform().position().x);
        // The running maximum remembers that the far end was reached, so a low x counts as a
        // return only after that.
        if (farthest > 19 && object("Slow").transform().position().x < 5) cameBack = true;
        // Distances compare only along one link: 5 along link 0 is x = 5, but 5 along link 1 is x
        // = 15.
        if (slow.link() == quick.link())
            nearestApart = std::min(nearestApart, std::fabs(slow.distance() - quick.distance()));
    }
    EXPECT_GT(farthest, 19) << "walked to the end";
    EXPECT_TRUE(cameBack) << "turned there and walked back";
    EXPECT_GE(nearestApart, 1.2f + 0.5f - 1e-3f) << "the quick one waits behind the slow one";
}

}  // namespace
}  // namespace packages::testing
