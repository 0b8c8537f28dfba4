// The AI manager's own traffic: it spawns cars and people around the player up to the scene's
// limits, counting them in the live counts that other components share, removes those past the
// despawn radius, and does nothing without a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "tests/packages/traffic/TrafficFixture.h"

namespace packages::testing {
namespace {

// A ring road round a 100 x 100 square with a pavement beside it, the walker in the middle.
std::string town(int vehiclesBefore) {
    return R"({ "objects": [
  { "name": "Walker", "position": [50, 0, 50] },
  { "name": "Traffic", "components": [ { "type": "AIManager", "player": "Walker",
      "vehicleCount": )" +
           std::to_string(vehiclesBefore) +
           R"(, "carTemplate": "CarTemplate", "personTemplate": "PersonTemplate",
      "maxVehicles": 6, "maxPeople": 5, "spawnRadius": 90, "despawnRadius": 110, "minSpawnDistance": 5,
      "spawnPerFrame": 1 } ] },
  { "name": "Roads", "components": [ { "type": "TrafficLanes", "laneOffset": 3.5,
      "nodes": [[0, 0, 0], [100, 0, 0], [100, 0, 100], [0, 0, 100]],
      "links": [[0, 1], [1, 2], [2, 3], [3, 0], [1, 0], [2, 1], [3, 2], [0, 3]] } ] },
  { "name": "Pavements", "components": [ { "type": "TrafficLanes", "laneOffset": 0.6,
      "nodes": [[10, 0, 10], [90, 0, 10], [90, 0, 90], [10, 0, 90]],
      "links": [[0, 1], [1, 2], [2, 3], [3, 0]] } ] },
  { "name": "Templates", "active": false, "children": [
      { "name": "CarTemplate", "tag": "Traffic", "components": [
          { "type": "TrafficCar", "lanes": "Roads" }, { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "size": [2, 1.5, 4.5] } ] },
      { "name": "PersonTemplate", "tag": "Traffic", "components": [ { "type": "Pedestrian", "paths": "Pavements" } ] } ] }
] })";
}

class SpawningTest : public TrafficFixture {
  protected:
    AIManager& manager() { return *object("Traffic").getComponent<AIManager>(); }
    int live(const std::string& name) {
        const auto& all = world().objects();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& o) {
            return o->isAlive() && !o->destroyQueued() && o->name() == name && o->activeInHierarchy();
        }));
    }
};

TEST_F(SpawningTest, CountsRiseToTheLimitsAndFallAsFarTrafficIsRemoved) {
    ASSERT_TRUE(load("Town", town(0)));
    int lastVehicles = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        AIManager& m = manager();
        ASSERT_LE(m.vehicleCount, 6);
        ASSERT_LE(m.personCount, 5);
        ASSERT_GE(m.vehicleCount, lastVehicles) << "nothing goes while the player stays";
        lastVehicles = m.vehicleCount;
        EXPECT_EQ(m.vehicleCount, live("Car")) << "copies are named after the template, and counted";
        EXPECT_EQ(m.personCount, live("Person"));
    }
    EXPECT_EQ(manager().vehicleCount, 6);
    EXPECT_EQ(manager().personCount, 5);
    for (const auto& o : world().objects()) {
        if (o->isAlive() && o->name() == "Car") {
            EXPECT_EQ(o->tag(), "Traffic");
            EXPECT_GE(glm::distance(o->transform().position(), glm::vec3(50, 0, 50)), 5);
        }
    }

    // The player walks off: what is past the despawn radius goes, and the counts with it.
    place("Walker", {50, 0, 400});
    frame();
    EXPECT_EQ(manager().vehicleCount, 0);
    EXPECT_EQ(manager().personCount, 0);
    frame();
    EXPECT_EQ(live("Car"), 0);
    EXPECT_EQ(live("Person"), 0);
    run(1);
    EXPECT_EQ(manager().vehicleCount, 0) << "nothing spawns with no lane in reach";

    // Back again: the town fills up once more.
    place("Walker", {50, 0, 50});
    run(1);
    EXPECT_EQ(manager().vehicleCount, 6);
}

TEST_F(SpawningTest, CountsKeptByOthersCountAgainstTheLimit) {
    ASSERT_TRUE(load("Town", town(4)));
    run(1);
    EXPECT_EQ(manager().vehicleCount, 6);
    EXPECT_EQ(live("Car"), 2);
    EXPECT_EQ(manager().ownVehicles(), 2u);
}

TEST_F(SpawningTest, ALoweredLimitRemovesItsOwnDownToIt) {
    ASSERT_TRUE(load("Town", town(0)));
    run(1);
    ASSERT_EQ(manager().vehicleCount, 6);
    manager().maxVehicles = 2;
    manager().maxPeople = 0;
    frame();
    EXPECT_EQ(manager().vehicleCount, 2);
    EXPECT_EQ(manager().personCount, 0);
    frame();
    EXPECT_EQ(live("Car"), 2);
    EXPECT_EQ(live("Person"), 0);
}

TEST_F(SpawningTest, CopiesDestroyedByOthersLeaveTheCount) {
    ASSERT_TRUE(load("Town", town(0)));
    run(1);
    ASSERT_EQ(manager().vehicleCount, 6);
    manager().spawnPerFrame = 0;  // so that none comes in its place
    for (const auto& o : world().objects()) {
        if (o->isAlive() && o->name() == "Car") {
            world().destroy(*o);
            break;
        }
    }
    run(0.1f);
    EXPECT_EQ(manager().vehicleCount, 5);
}

TEST_F(SpawningTest, NothingHappensWithoutAPlayer) {
    ASSERT_TRUE(load("Town", town(0)));
    manager().player.reset();
    run(1);
    EXPECT_EQ(manager().vehicleCount, 0);
    EXPECT_EQ(live("Car"), 0);
}

}  // namespace
}  // namespace packages::testing
