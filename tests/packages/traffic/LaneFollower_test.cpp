// Followers on a lane keep their distance from the nearest back ahead, whatever the lengths of the
// bodies; of two side by side at the very same place, the one that came onto the lane later waits,
// whichever lies first in memory.

#include <gtest/gtest.h>

#include <array>

#include "tests/packages/traffic/TrafficFixture.h"

namespace packages::testing {
namespace {

// One straight lane of 100 east and back.
const char* const kLane = R"({ "objects": [
  { "name": "Roads", "components": [ { "type": "TrafficLanes",
      "nodes": [[0, 0, 0], [100, 0, 0]], "links": [[0, 1], [1, 0]] } ] }
] })";

TEST_F(TrafficFixture, OfTwoFollowersSideBySideTheOneThatCameLaterWaits) {
    ASSERT_TRUE(load("Lane", kLane));
    TrafficLanes& lanes = *object("Roads").getComponent<TrafficLanes>();
    // Both orders of coming onto the lane against the same order in memory: a rule that compares
    // the followers' addresses lets the later one go in one of the two.
    for (const bool lowerFirst : {true, false}) {
        SCOPED_TRACE(lowerFirst ? "the one lower in memory came first"
                                : "the one higher in memory came first");
        std::array<LaneFollower, 2> pair;
        LaneFollower& first = pair[lowerFirst ? 0 : 1];
        LaneFollower& later = pair[lowerFirst ? 1 : 0];
        ASSERT_TRUE(first.place(lanes, 0, 50));
        ASSERT_TRUE(later.place(lanes, 0, 50));
        EXPECT_EQ(first.clearAhead(20), 20) << "the first has the road to itself";
        EXPECT_EQ(later.clearAhead(20), -4) << "the later one waits behind it, a body length back";
    }
}

TEST_F(TrafficFixture, AFollowerSeesTheNearestBackAheadOnItsLinkAndTheNext) {
    ASSERT_TRUE(load("Lane", kLane));
    TrafficLanes& lanes = *object("Roads").getComponent<TrafficLanes>();
    struct Case {
        const char* what;
        float others[3][2];  // link and distance of each other follower (link -1: none)
        float lengths[3];
        float clear;  // from the follower at 60 on link 0, body 4, looking 50 ahead
    };
    const Case cases[] = {
        {"nothing ahead: the whole horizon", {{-1, 0}, {-1, 0}, {-1, 0}}, {4, 4, 4}, 50},
        {"only behind", {{0, 10}, {0, 59.5f}, {-1, 0}}, {4, 4, 4}, 50},
        {"the nearest of several", {{0, 90}, {0, 70}, {0, 80}}, {4, 4, 4}, 6},
        {"a long one further on ends nearer", {{0, 75}, {0, 80}, {-1, 0}}, {2, 20, 4}, 8},
        {"on the next link, past the end", {{1, 10}, {-1, 0}, {-1, 0}}, {4, 4, 4}, 46},
        {"ahead on the link before the next", {{1, 5}, {0, 95}, {-1, 0}}, {4, 4, 4}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaneFollower self;
        std::array<LaneFollower, 3> others;
        ASSERT_TRUE(self.place(lanes, 0, 60));
        for (int i = 0; i < 3; ++i) {
            others[i].setBodyLength(c.lengths[i]);
            if (c.others[i][0] >= 0) {
                ASSERT_TRUE(others[i].place(lanes, static_cast<int>(c.others[i][0]), c.others[i][1]));
            }
        }
        EXPECT_FLOAT_EQ(self.clearAhead(50), c.clear);
    }
    // A body that grows while on the lane: its back comes nearer than the one in front of it.
    LaneFollower self, near, far;
    ASSERT_TRUE(self.place(lanes, 0, 60));
    ASSERT_TRUE(near.place(lanes, 0, 70));
    ASSERT_TRUE(far.place(lanes, 0, 90));
    EXPECT_FLOAT_EQ(self.clearAhead(50), 6);
    far.setBodyLength(60);
    EXPECT_FLOAT_EQ(self.clearAhead(50), -2);
}

}  // namespace
}  // namespace packages::testing
