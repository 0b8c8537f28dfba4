// The components that keep vehicles by distance to the traffic player: MotoDest's radius, the
// remembered place and the traffic counts, the parked copy keeper (Destry2) holding while its body
// is on screen, and the first-visit spawner's (inter's) single spawn; all three idle without a
// player reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Euler.h"
#include "engine/core/Transform.h"
#include "game/vehicles/FirstVisitSpawner.h"
#include "game/vehicles/MotoDest.h"
#include "game/vehicles/ParkedCopyKeeper.h"
#include "packages/traffic/AIManager.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// A walker the traffic manager follows, templates held out of play, a bike kept by MotoDest at the
// origin facing 90°, a parked car kept by Destry2 at z = 20 with a stand watched by a camera, and a
// spawner whose marker is at x = -100.
const char* const kScene = R"({ "objects": [
  { "name": "Walker", "position": [0, 0, 0] },
  { "name": "Traffic", "components": [
      { "type": "AIManager", "player": "Walker", "vehicleCount": 5, "personCount": 7 } ] },
  { "name": "Templates", "active": false, "children": [
      { "name": "BikeTemplate", "components": [ { "type": "ShapeRenderer" } ],
        "children": [ { "name": "Seat", "position": [0, 1, 0] } ] },
      { "name": "CarTemplate", "position": [0, 0, 20], "components": [ { "type": "ShapeRenderer" } ] },
      { "name": "GiftTemplate", "components": [ { "type": "ShapeRenderer" } ] } ] },
  { "name": "BikeMarker" },
  { "name": "BikeKeeper", "position": [0, 0, 0], "rotation": [0, 90, 0],
    "components": [ { "type": "MotoDest", "myRoot": "BikeTemplate", "pos": "BikeMarker",
                      "vehicle": true } ] },
  { "name": "CarStand", "position": [0, 0, 20], "components": [ { "type": "ShapeRenderer" } ] },
  { "name": "CarKeeper", "position": [0, 0, 20],
    "components": [ { "type": "Destry2", "myRoot": "CarTemplate", "myBody": "CarStand" } ] },
  { "name": "StandCamera", "active": false, "position": [0, 1, 10], "components": [ { "type": "Camera" } ] },
  { "name": "GiftMarker", "position": [-100, 0, 0] },
  { "name": "GiftSpawner", "components": [ { "type": "inter", "myRoot": "GiftTemplate", "qd": "GiftMarker",
                                             "aa": true } ] }
] })";

// Loads one small scene afresh for each test and drives it by moving the Walker, which the keepers
// know only through the traffic manager's player reference. Distances are plain to work out
// because the bike starts at the origin, the car stands at z = 20 and the gift marker is 100 units
// away.
class KeptByDistanceTest : public SmallSceneFixture {
  protected:
    // The scene must be written before it is started. Tests look for "Bike" and "Car" without
    // running another frame, so the first copies have to exist when this returns.
    void SetUp() override {
        writeScene("Keep", kScene);
        start("Keep");
        frame();
    }
    packages::AIManager& traffic() { return *object("Traffic").getComponent<packages::AIManager>(); }
    MotoDest& bike() { return *object("BikeKeeper").getComponent<MotoDest>(); }
    ParkedCopyKeeper& car() { return *object("CarKeeper").getComponent<ParkedCopyKeeper>(); }
    FirstVisitSpawner& spawner() { return *object("GiftSpawner").getComponent<FirstVisitSpawner>(); }
    // Runs exactly one frame, so an expectation right after it sees a single update's reaction to
    // the new distance.
    void walkTo(glm::vec3 p) {
        place("Walker", p);
        frame();
    }
    // Live objects of that name, copies of the templates among them.
    int live(const std::string& name) {
        const auto& all = engine().world().objects();
        // The whole name must match, so "BikeTemplate" is not counted as "Bike", and anything
        // under an inactive parent is left out.
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& o) {
            return o->isAlive() && o->name() == name && o->activeInHierarchy();
        }));
    }
    // Relies on takeNew handing over just the lines logged since the last call; a bare call
    // therefore discards what came before.
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        for (const auto& l : engine().log().takeNew()) out.push_back(l.text);
        return out;
    }
};

TEST_F(KeptByDistanceTest, MotoDestHoldsExactlyAtItsRadius) {
    struct Case {
        float x;
        // Expected value of the keeper's removed flag: 1 once it has taken its copy away, 0 while
        // it has not.
        int indAfterLeaving;
    };
    // Removal needs more than 200 units; at 200 the copy stays.
    const Case cases[] = {{199.5f, 0}, {200.0f, 0}, {200.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Brings back a copy removed by the case before, so that every case starts from a kept
        // bike.
        walkTo({0, 0, 0});
        ASSERT_EQ(bike().removed, 0);
        walkTo({c.x, 0, 0});
        EXPECT_EQ(bike().removed, c.indAfterLeaving);
        EXPECT_EQ(bool(bike().copy), c.indAfterLeaving == 0);
        // Back at exactly 200, a removed copy does not come back either.
        walkTo({200.0f, 0, 0});
        EXPECT_EQ(bike().removed, c.indAfterLeaving);
        walkTo({0, 0, 0});
    }
}

TEST_F(KeptByDistanceTest, ALeftBikeComesBackWhereItWasOneUnitHigherFacingTheSameWay) {
    ASSERT_EQ(live("Bike"), 1) << "the first copy, named without its template suffix";
    ASSERT_TRUE(find("Bike/Seat")) << "copied with its children";
    // Ridden to a place and left there facing 30°.
    engine::SceneObject& ridden = object("Bike");
    // This reference is to the first copy, which the walk away removes; the returned bike is
    // looked up anew further down.
    ridden.transform().setPosition({40, 2, 10});
    ridden.transform().setRotation(engine::Euler::toQuat({0, 30, 0}));
    frame();
    EXPECT_EQ(object("BikeMarker").transform().position(), glm::vec3(40, 2, 10)) << "the marker follows";
    // Empties the log so that the exact comparison below holds just what the removal writes.
    logLines();

    // 201 units along z from the bike at z = 10, one past the radius. The vehicle count drops from
    // 5 to 4, and the place remembered for the return is logged.
    walkTo({40, 2, 211});
    EXPECT_EQ(bike().removed, 1);
    EXPECT_EQ(traffic().vehicleCount, 4);
    EXPECT_EQ(traffic().personCount, 7) << "not a person";
    EXPECT_EQ(logLines(), std::vector<std::string>{"(40, 2, 10)"});
    EXPECT_EQ(live("Bike"), 0);

    // Now 140 units away, inside the radius: the flag clears and the count goes back up to 5.
    walkTo({40, 2, 150});
    ASSERT_EQ(bike().removed, 0);
    EXPECT_EQ(traffic().vehicleCount, 5);
    ASSERT_EQ(live("Bike"), 1);
    const engine::Transform& back = object("Bike").transform();
    // The height is the remembered 2 plus 1. The heading is the 30° the bike was left at, not the
    // keeper's own 90°.
    EXPECT_EQ(back.position(), glm::vec3(40, 3, 10));
    EXPECT_NEAR(engine::Euler::fromQuat(back.rotation()).y, 30.0f, 1e-3f);
    EXPECT_TRUE(find("Bike/Seat"));
}

TEST_F(KeptByDistanceTest, ABikeDestroyedByAnythingElseIsNotBroughtBack) {
    // Destroyed past the keeper, so its removed flag stays 0. Walking out to 300 and back then
    // neither brings a copy nor changes the vehicle count.
    engine().world().destroy(object("Bike"));
    frame();
    walkTo({0, 0, 300});
    walkTo({0, 0, 0});
    EXPECT_EQ(bike().removed, 0);
    EXPECT_EQ(live("Bike"), 0);
    EXPECT_EQ(traffic().vehicleCount, 5);
}

TEST_F(KeptByDistanceTest, Destry2HoldsWhileItsBodyIsOnScreen) {
    ASSERT_EQ(live("Car"), 1);
    object("StandCamera").setActive(true);
    // Checked first, so that a failure below points to the keeper and not to the camera's set-up.
    // The camera at z = 10 looks at the stand at z = 20.
    ASSERT_TRUE(object("CarStand").getComponent<engine::ShapeRenderer>()->isVisible());
    // 180 units from the car: far enough for removal, as the next step shows, so it is the visible
    // stand that holds the copy.
    walkTo({0, 0, 200});
    EXPECT_EQ(car().removed, 0) << "removed while on screen";
    EXPECT_EQ(live("Car"), 1);

    // The Walker stays where it is; the stand going off screen is enough to release the removal.
    object("StandCamera").setActive(false);
    frame();
    EXPECT_EQ(car().removed, 1);
    frame();
    EXPECT_EQ(live("Car"), 0);

    // The watched body is the stand, a scene object apart from the copy, so it can be on screen
    // while no car exists. That holds back the return too, even from 5 units away.
    object("StandCamera").setActive(true);
    walkTo({0, 0, 15});
    EXPECT_EQ(car().removed, 1) << "re-created while on screen";
    EXPECT_EQ(live("Car"), 0);
    object("StandCamera").setActive(false);
    frame();
    EXPECT_EQ(car().removed, 0);
    ASSERT_EQ(live("Car"), 1);
    // Back at its own height, without the extra unit the bike gets.
    EXPECT_EQ(object("Car").transform().position(), glm::vec3(0, 0, 20));
}

TEST_F(KeptByDistanceTest, InterSpawnsOnceAndOnlyWhileSwitchedOn) {
    // The frame in SetUp already ran with the Walker 100 units from the marker and left the
    // spawner armed, so that distance is out of its reach.
    spawner().enabled = false;
    walkTo({-100, 0, 5});
    EXPECT_EQ(live("Gift"), 0);
    EXPECT_TRUE(spawner().armed);

    spawner().enabled = true;
    logLines();
    // The Walker has not moved since the spawner was off: being near is enough, and no fresh
    // approach is needed.
    frame();
    ASSERT_EQ(live("Gift"), 1);
    EXPECT_EQ(object("Gift").transform().position(), glm::vec3(-100, 0, 0));
    EXPECT_EQ(logLines(), std::vector<std::string>{"aaaaaaaaaaa"});
    EXPECT_FALSE(spawner().armed);

    // Out of reach and back again; with armed now false, the visit adds nothing.
    walkTo({0, 0, 0});
    walkTo({-100, 0, 0});
    EXPECT_EQ(live("Gift"), 1) << "a second copy on the way back";
}

TEST_F(KeptByDistanceTest, NothingHappensWithoutAPlayerReference) {
    // Drops the manager's reference while the Walker itself stays in the scene and keeps moving,
    // so the distances below would otherwise count.
    traffic().player.reset();
    object("Bike").transform().setPosition({5, 0, 0});
    // Well past the bike's 200 units, and the next walk ends right on the gift marker; without the
    // reference neither has an effect.
    walkTo({0, 0, 500});
    walkTo({-100, 0, 0});
    EXPECT_EQ(bike().removed, 0);
    // Following the bike does not depend on the player, so the marker still moves to x = 5.
    EXPECT_EQ(object("BikeMarker").transform().position(), glm::vec3(5, 0, 0)) << "the marker still follows";
    EXPECT_EQ(car().removed, 0);
    EXPECT_EQ(live("Car"), 1);
    EXPECT_EQ(live("Gift"), 0);
    EXPECT_EQ(traffic().vehicleCount, 5);
}

}  // namespace
}  // namespace game::testing
