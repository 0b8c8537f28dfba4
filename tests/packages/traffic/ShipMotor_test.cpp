// The ship's motor: it floats at the water's height with a gentle bob, sails and turns with the
// driver's controls, keeps inside its water at full throttle into the edge (bow and stern, turning
// or not), and a broken area of water is refused when the scene loads.

#include "packages/traffic/ShipMotor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneFileError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/registry.h"
#include "tests/support/EngineFixture.h"

namespace {

// Has to match both the waterHeight and the starting y written in the scene text of launch().
constexpr float kWater = 20;

class ShipMotorTest : public tests::EngineFixture {
  protected:
    // The scene text names its components by string, so their types must be registered before
    // launch() loads it.
    void registerTypes(engine::TypeRegistry& types) override { game::registerTypes(types); }

    // A ship at (0, water, 0) heading `yaw` on a basin 40 wide (x) and 20 long (z).
    packages::ShipMotor& launch(float yaw = 0) {
        writeScene("Basin", R"({ "objects": [ { "name": "Ship", "position": [0, 20, 0], "components": [
            { "type": "Rigidbody", "isKinematic": true },
            { "type": "ShipMotor", "waterHeight": 20,
              "area": [[-20, -10], [20, -10], [20, 10], [-20, 10]] } ] } ] })");
        // EXPECT rather than ASSERT, because a failed ASSERT returns nothing and this function
        // must return a reference.
        EXPECT_TRUE(engine().scenes().loadNow("Basin"));
        auto& ship = *world().findObject("Ship")->getComponent<packages::ShipMotor>();
        // The heading is set after loading and before the first frame, so the motor's first step
        // already uses it.
        ship.transform().setEulerAngles({0, yaw, 0});
        return ship;
    }
    static glm::vec3 at(const packages::ShipMotor& s) { return s.transform().position(); }
};

// No driver input is ever given here, so movement in x or z would be drift. The extremes start
// inverted so that the first frame replaces both, and the 360 frames must be enough to reach crest
// and trough.
TEST_F(ShipMotorTest, FloatsAtTheWaterWithAGentleBobAndHoldsStillWithNobodyAboard) {
    packages::ShipMotor& ship = launch();
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 360; ++i) {
        frame();
        low = std::min(low, at(ship).y);
        high = std::max(high, at(ship).y);
    }
    EXPECT_NEAR(low, kWater - ship.bobHeight, 0.01f);
    EXPECT_NEAR(high, kWater + ship.bobHeight, 0.01f);
    EXPECT_NEAR(at(ship).x, 0, 1e-5f);
    EXPECT_NEAR(at(ship).z, 0, 1e-5f);
    EXPECT_EQ(ship.forwardSpeed(), 0);
}

// The phases build on one another, with speed and heading carried over. Rudder alone comes first,
// while the ship is at rest; turning is tested only once the throttle has given it way.
TEST_F(ShipMotorTest, SailsAheadAsternAndTurnsOnlyWhileMakingWay) {
    packages::ShipMotor& ship = launch();
    ship.setDriverInput(0, 1, false);
    run(1);
    EXPECT_NEAR(ship.transform().eulerAngles().y, 0, 1e-3f) << "no rudder without way";

    ship.setDriverInput(1, 0, false);
    run(2);
    EXPECT_GT(at(ship).z, 3);
    EXPECT_NEAR(at(ship).x, 0, 1e-4f);
    EXPECT_GT(ship.forwardSpeed(), 4);

    ship.setDriverInput(1, 1, false);
    run(1);
    const float turned = ship.transform().eulerAngles().y;
    EXPECT_GT(turned, 10);
    EXPECT_LT(turned, 90);

    // The brake takes the way off.
    ship.setDriverInput(0, 0, true);
    // The stop must be exact, so that the negative speed below comes from the reverse throttle
    // alone.
    run(3);
    EXPECT_EQ(ship.forwardSpeed(), 0);

    ship.setDriverInput(-1, 0, false);
    run(1);
    EXPECT_LT(ship.forwardSpeed(), 0);
    EXPECT_GE(ship.forwardSpeed(), -ship.maxReverse);
}

TEST_F(ShipMotorTest, NeverLeavesItsWaterAtFullThrottleIntoTheEdge) {
    const float headings[] = {0, 90, 180, 270, 30, 135};
    // A point of a ship (its length 0) and a hull 6 long, sailed straight and turning hard.
    for (float length : {0.0f, 6.0f}) {
        for (float steer : {0.0f, 1.0f}) {
            for (float yaw : headings) {
                SCOPED_TRACE(::testing::Message()
                             << "length " << length << " steer " << steer << " heading " << yaw);
                restart();
                packages::ShipMotor& ship = launch(yaw);
                ship.hullLength = length;
                ship.setDriverInput(1, steer, false);
                glm::vec3 bow{0.0f};
                for (int i = 0; i < 60 * 20; ++i) {
                    frame();
                    // A hair short of the ends: the motor reckons them from its own rounding.
                    const glm::vec3 half = ship.transform().forward() * std::max(0.0f, length * 0.5f - 1e-3f);
                    bow = at(ship) + half;
                    const glm::vec3 stern = at(ship) - half;
                    ASSERT_TRUE(ship.area.contains({bow.x, bow.z}) && ship.area.contains({stern.x, stern.z}))
                        << "out of the water at frame " << i << ": " << at(ship).x << " " << at(ship).z;
                }
                // Sailed straight, its bow went up to the edge it was heading for.
                if (steer == 0) {
                    EXPECT_GT(std::max(std::abs(bow.x) - 20, std::abs(bow.z) - 10), -0.5f);
                }
            }
        }
    }
}

TEST_F(ShipMotorTest, ABrokenAreaIsRefusedAtLoadNamingFileObjectAndField) {
    struct Case {
        const char* area;
        const char* reason;
    };
    // Corners count from 0, so the malformed third one is "corner 2". In the bow tie, the closing
    // edge from (5, 5) to (0, 0) cuts the edge from (4, 0) to (0, 3) near (1.7, 1.7).
    const Case cases[] = {
        {"[[0, 0], [1, 0]]", "at least three corners"}, {"[[0, 0], [1, 1], [2, 2]]", "no area"},
        {"[[0, 0], [4, 0], [0, 3], [5, 5]]", "cross"},  // a bow tie
        {"[[0, 0], [4, 0], [4]]", "corner 2"},          {"[[0, 0], [4, 0], [4, \"x\"]]", "corner 2"},
        {"{\"min\": [0, 0]}", "array of corners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        // The area is pasted in as raw JSON, which lets a case supply the wrong kind of value,
        // such as an object.
        const std::string text =
            std::string(R"({ "objects": [ { "name": "Harbour", "children": [ { "name": "Ship",
            "components": [ { "type": "ShipMotor", "area": )") +
            c.area + "} ] } ] } ] }";
        try {
            // Calling the loader directly lets the exception reach the test, where its text can be
            // examined.
            engine::SceneLoader(world()).buildFromText(text, "Harbour.json", world().persistentScene());
            ADD_FAILURE() << "loaded";
        } catch (const engine::SceneFileError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Harbour.json"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("Harbour/Ship"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("'area'"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reason));
        }
    }
}

}  // namespace
