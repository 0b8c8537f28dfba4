// The gym's stations over a small gym: which collider offers the start button and which hides it,
// each exercise's spot, heading and bool, running and walking holding the player still while
// boxing does not, what stop leaves behind, and two somersaults pressed 1 s apart.

#include "game/fitness/FitnessStation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>
#include <string>

#include "engine/core/Euler.h"
#include "engine/render/Animator.h"
#include "game/fitness/ExerciseStation.h"
#include "game/fitness/FitnessSalto.h"
#include "packages/character/UserControl.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Builds a small gym as JSON text, starts it and plays the player through it by teleport, named
// method calls and a held axis. Scene building runs from station through gymScene to SetUp, which
// every test here gets through the fixture. Station and Offer repeat one test body for each
// station, while the two somersault tests follow the clock instead. Results are read from button
// visibility, the player's Animator bools, whether UserControl is enabled, and the player's
// position. The trigger reacts to entering and leaving, so a test must step frames after moving
// anyone.
constexpr glm::vec3 kOutside{0, 0, 20};
constexpr glm::vec3 kSaltoSpot{6, 0, 20};

// Returns the JSON for the buttons and then the station, starting with a comma because it is
// appended after other objects. The station object and its component share one name, which press
// relies on. Only x and z of the spot are used; y is written as 0. The trigger reaches 1 m to each
// side in x and 1.5 m in z, from the ground up to 3 m.
std::string station(const std::string& name, glm::vec3 at, bool withStop) {
    const auto num = [](float f) { return std::to_string(f); };
    std::string json = R"(,
    { "name": ")" + name +
                       R"(Start" },)";
    if (withStop)
        json += R"(
    { "name": ")" +
                name + R"(Stop" },)";
    json += R"(
    { "name": ")" +
            name + R"(", "position": [)" + num(at.x) + ", 0, " + num(at.z) + R"(],
      "components": [
        { "type": "Collider", "shape": "box", "isTrigger": true, "size": [2, 3, 3], "center": [0, 1.5, 0] },
        { "type": ")" +
            name + R"(", "button1": ")" + name + R"(Start", )";
    // Without a stop button the key is left out altogether, so the somersault station names no
    // second button.
    if (withStop) json += R"("button2": ")" + name + R"(Stop", )";
    json += R"("player": "Player" } ] })";
    return json;
}

// The four stations at the gym's spots (the somersault's anywhere), their buttons shown as a scene
// leaves them, the player outside every station and a bystander that is not the player. The
// player stands on a floor, the treadmills and the boxing mat as in the gym.
std::string gymScene() {
    // Heights are centres: the floor's top is at -0.5 + 0.5 = 0, a treadmill's at 0.13 + 0.13 =
    // 0.26 and the mat's at 0.123. The bystander waits at z -100, beyond the floor's edge at z
    // -20, and is kinematic so that it does not fall.
    std::string objects = R"(
    { "name": "Floor", "position": [0, -0.5, 20], "components": [ { "type": "Collider", "size": [60, 1, 80] } ] },
    { "name": "Treadmill1", "position": [2.427, 0.13, 35], "components": [ { "type": "Collider", "size": [1, 0.26, 2] } ] },
    { "name": "Treadmill2", "position": [-5.43, 0.13, 35], "components": [ { "type": "Collider", "size": [1, 0.26, 2] } ] },
    { "name": "BoxingMat", "position": [-2.81, 0.0615, 7.535], "components": [ { "type": "Collider", "size": [2, 0.123, 2] } ] },
    { "template": "Player", "position": [0, 0, 20] },
    { "name": "Bystander", "position": [0, 0, -100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                        "center": [0, 0.9, 0] } ] })";
    objects += station("FitnessRun", kRunning.spot, true);
    objects += station("FitnessWalk", kWalking.spot, true);
    objects += station("FitnessBox", kBoxing.spot, true);
    objects += station("FitnessSalto", kSaltoSpot, false);
    return "{ \"objects\": [" + objects + "\n] }";
}

class FitnessStationTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Gym", gymScene());
        start("Gym");
        frame();
    }
    // As a button wired to the station does: by the method's name.
    void press(const std::string& stationName, const std::string& method) {
        // One name finds both the object and its component. The result is dereferenced unchecked,
        // so a misspelt station crashes the test instead of failing it.
        engine::TypeRegistry::call(*object(stationName).getComponent(stationName), method);
    }
    bool active(const std::string& path) { return object(path).activeSelf(); }
    bool exercising(const std::string& parameter) {
        return object("Player").getComponent<engine::Animator>()->getBool(parameter);
    }
    bool walkingOn() { return object("Player").getComponent<packages::UserControl>()->enabled(); }
    glm::vec3 playerAt() { return object("Player").transform().position(); }
    // The frame after the move lets the trigger notice the player, so callers can check the
    // buttons at once.
    void walkTo(glm::vec3 p) {
        place("Player", p);
        frame();
    }
    // The axis keeps its value over the following frames, so a test has to set it back to 0
    // itself.
    void hold(float vertical) { engine().input().setAxis("Vertical", vertical); }
};

struct StationCase {
    const char* name;
    const char* start;
    const Exercise* exercise;
    bool holdsStill;
    // Makes the test framework print the station's name for a failing parameter instead of its raw
    // bytes.
    friend void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name; }
};

const StationCase kStations[] = {
    {"FitnessRun", "run", &kRunning, true},
    {"FitnessWalk", "walk", &kWalking, true},
    {"FitnessBox", "box", &kBoxing, false},
};

class Station : public FitnessStationTest, public ::testing::WithParamInterface<StationCase> {};

TEST_P(Station, ExercisesOnItsSpotUntilStopAndLeavesThePlayerThere) {
    const StationCase& c = GetParam();
    const std::string name = c.name;
    const Exercise& e = *c.exercise;
    EXPECT_FALSE(active(name + "Start")) << "the start hook left the start button shown";
    EXPECT_FALSE(active(name + "Stop")) << "the start hook left the stop button shown";

    // The offset is 1 m long (0.6 and 0.8) yet inside the trigger, so the later check against the
    // exact spot fails unless starting moves the player there.
    walkTo(e.spot + glm::vec3(0.6f, 0, 0.8f));
    ASSERT_TRUE(active(name + "Start"));
    press(name, c.start);
    EXPECT_TRUE(exercising(e.parameter));
    EXPECT_EQ(playerAt(), e.spot);
    EXPECT_NEAR(object("Player").transform().eulerAngles().y, 180, 1e-3f);
    EXPECT_TRUE(active(name + "Stop"));
    EXPECT_FALSE(active(name + "Start"));
    EXPECT_EQ(walkingOn(), !c.holdsStill);
    // The exercise's own bool is skipped; the others must be off, so that one exercise never plays
    // over another.
    for (const char* other : {"Run", "Walk", "Box", "Salto"}) {
        if (std::string(other) != e.parameter) {
            EXPECT_FALSE(exercising(other)) << other;
        }
    }

    // Pushing forward for half a second: running and walking keep the player on the spot.
    hold(1);
    runUntil(gameTime(), 0.5);
    hold(0);
    frame();
    const float moved = glm::distance(playerAt(), e.spot);
    if (c.holdsStill) {
        // Exact equality is meant: a held player must not drift at all, even with the axis pushed
        // for 0.5 s.
        EXPECT_EQ(moved, 0) << "the player walked off the treadmill";
    } else {
        EXPECT_GT(moved, 1.0f) << "the boxer could not step about";
    }
    EXPECT_TRUE(exercising(e.parameter)) << "walking ended the exercise";
    EXPECT_TRUE(active(name + "Stop"));

    // Taken just before stop, since the boxer has stepped away from the spot by now.
    const glm::vec3 before = playerAt();
    press(name, "stop");
    frames(3);
    EXPECT_FALSE(exercising(e.parameter));
    EXPECT_EQ(playerAt(), before) << "stop moved the player";
    EXPECT_FALSE(active(name + "Stop"));
    // The player has not left the trigger, so nothing enters it again and the start button stays
    // hidden.
    EXPECT_FALSE(active(name + "Start")) << "stop offered the start button again";
    EXPECT_TRUE(walkingOn());

    // Walking out and back in offers the start button again.
    walkTo(kOutside);
    EXPECT_FALSE(active(name + "Start"));
    walkTo(e.spot);
    EXPECT_TRUE(active(name + "Start"));
}

// The station's name becomes the test's suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Gym, Station, ::testing::ValuesIn(kStations),
                         [](const auto& info) { return std::string(info.param.name); });

class Offer : public FitnessStationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Offer, OnlyThePlayerOffersTheStartAndAnyoneLeavingHidesIt) {
    const std::string name = GetParam();
    const glm::vec3 at = object(name).transform().position();
    place("Bystander", at);
    frames(3);
    EXPECT_FALSE(active(name + "Start")) << "a collider not tagged Player offered the start";

    // Player and bystander are now both inside, 0.5 m apart.
    walkTo(at + glm::vec3(0.5f, 0, 0));
    EXPECT_TRUE(active(name + "Start"));
    // The bystander leaves while the player stays inside: the button goes anyway.
    place("Bystander", {0, 0, -100});
    frames(3);
    EXPECT_FALSE(active(name + "Start")) << "a bystander leaving kept the start shown";
    // Shows that the player was still in place, so the button went because of the bystander alone.
    EXPECT_TRUE(glm::distance(playerAt(), at + glm::vec3(0.5f, 0, 0)) < 1e-4f);

    walkTo(kOutside);
    walkTo(at);
    EXPECT_TRUE(active(name + "Start"));
    walkTo(kOutside);
    EXPECT_FALSE(active(name + "Start"));
}

INSTANTIATE_TEST_SUITE_P(Gym, Offer,
                         ::testing::Values("FitnessRun", "FitnessWalk", "FitnessBox", "FitnessSalto"),
                         [](const auto& info) { return std::string(info.param); });

// With presses at 0 s and 1 s, the first routine clears the bool at 3 s and the second at 4 s.
// Each press counts its own 3 s; neither extends nor cancels the other.
TEST_F(FitnessStationTest, TwoSomersaultsOneSecondApartEndThreeSecondsAfterTheirOwnPress) {
    walkTo(kSaltoSpot);
    ASSERT_TRUE(active("FitnessSaltoStart"));
    // A baseline, because the scene may already have routines of its own.
    const std::size_t routinesBefore = engine().world().scheduler().routineCount();
    const double first = gameTime();
    press("FitnessSalto", "Salto");
    EXPECT_TRUE(exercising("Salto"));
    EXPECT_TRUE(active("FitnessSaltoStart")) << "the somersault hid its button";
    EXPECT_EQ(playerAt(), kSaltoSpot) << "the somersault moved the player";
    runUntil(first, 1.0);
    const double second = gameTime();
    press("FitnessSalto", "Salto");
    EXPECT_EQ(engine().world().scheduler().routineCount(), routinesBefore + 2);

    struct Sample {
        const double* from;
        double after;
        bool salto;
        const char* why;
    };
    // Rows must be in time order, as the clock only runs forward. With 0.02 s frames they fall at
    // 2.98 s, 3.00 s and 3.50 s after the first press.
    const Sample samples[] = {
        {&first, 3.0 - kFrame, true, "ended before 3 s"},
        {&first, 3.0, false, "the second press lengthened the first somersault"},
        {&second, 2.5, false, "cleared bool came back"},
    };
    for (const Sample& s : samples) {
        runUntil(*s.from, s.after);
        EXPECT_EQ(exercising("Salto"), s.salto) << s.why << " (" << gameTime() - first << " s)";
    }
    // The second press's own routine still clears the bool, 3 s after that press.
    object("Player").getComponent<engine::Animator>()->setBool("Salto", true);
    // The bool was already off, so it was set by hand to give the second routine something visible
    // to clear. It must survive until 3.98 s and fall on the next frame.
    runUntil(second, 3.0 - kFrame);
    EXPECT_TRUE(exercising("Salto"));
    frame();
    EXPECT_FALSE(exercising("Salto")) << "the second press's routine never ended its move";
    EXPECT_EQ(engine().world().scheduler().routineCount(), routinesBefore);
}

TEST_F(FitnessStationTest, ASomersaultWaitsWhileTheGameIsPaused) {
    const double pressed = gameTime();
    // The player is still outside the station here; calling the method needs no one in the
    // trigger.
    press("FitnessSalto", "Salto");
    runUntil(pressed, 1.0);
    engine().time().setTimeScale(0);
    // About 250 frames, 5 s at normal speed: a wait counted in frames or unscaled time would have
    // run out. After the pause, 2 s of the move remain.
    frames(static_cast<int>(5 / kFrame));
    EXPECT_TRUE(exercising("Salto")) << "the move ended during the pause";
    engine().time().setTimeScale(1);
    runUntil(pressed, 3.0);
    EXPECT_FALSE(exercising("Salto"));
}

}  // namespace
}  // namespace game::testing
