// Portals walked into through real trigger contacts: which object fires them, the re-entry point
// they record for each level, and the heading they record.

#include "game/world/LoadHomeScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "game/state/SaveSystem.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Repeats the Portal's position from the scene text below; the two must be changed together.
constexpr glm::vec3 kPortal{50, 0, 30};

// A town with one portal to `level`, the player it watches ("Walker") and a horse that carries the
// player's tag too.
std::string townScene(const std::string& level) {
    // The level is spliced into the JSON as it stands, so it must hold no quotes or backslashes.
    // The Walker's capsule is 1.8 high with its centre at 0.9, so its position is at its feet.
    return R"({ "objects": [
    { "template": "SaveSystem" },
    { "name": "Walker", "tag": "Player", "position": [0, 0, -50],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                        "center": [0, 0.9, 0] } ] },
    { "name": "Horse", "tag": "Player", "position": [10, 0, -50],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "box", "size": [1, 2, 2.5], "center": [0, 1, 0] } ] },
    { "template": "Portal", "name": "Portal", "position": [50, 0, 30],
      "components": [ { "type": "LoadHomeScene", "tuft": "Walker", "level": ")" +
           level + R"(" } ] }
  ] })";
}

class LoadHomeSceneTest : public SmallSceneFixture {
  protected:
    // Every possible destination is written, each with a LevelMarker by which arrival can be
    // recognised. The frame then runs with the Walker and the Horse far from the portal.
    void startTown(const std::string& level) {
        writeScene("Town", townScene(level));
        for (const char* name : {"ToHome1", "ToGym1", "ToHorse1", "ToGarden1", "Market"})
            writeScene(name, R"({ "objects": [ { "name": "LevelMarker" } ] })");
        start("Town");
        frame();
    }
    // Valid only after startTown, because the instance comes from the SaveSystem object in the
    // Town scene.
    SaveSystem& save() { return *SaveSystem::instance; }
};

struct EntryCase {
    const char* name;
    const char* level;
    glm::vec3 offset;  // where in the portal's volume the player stands
    // Empty means that no fixed point is expected and the record should be the player's position
    // shifted by 2 along x.
    std::optional<glm::vec3> fixedPoint;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

// The portal's volume is 2.4 wide, 3.2 high and 1.6 deep; the player's capsule touches it from
// anywhere in these corners.
const EntryCase kEntries[] = {
    {"HomeLowLeft", "ToHome1", {-1.1f, 0, 0.7f}, glm::vec3{336.33f, 20, 172.17f}},
    {"HomeHighRight", "ToHome1", {1.1f, 1.5f, -0.7f}, glm::vec3{336.33f, 20, 172.17f}},
    {"GymLowLeft", "ToGym1", {-1.1f, 0, 0.7f}, glm::vec3{368.812f, 20, 327.94f}},
    {"GymHighRight", "ToGym1", {1.1f, 1.5f, -0.7f}, glm::vec3{368.812f, 20, 327.94f}},
    {"Horse", "ToHorse1", {0.4f, 0.2f, 0}, glm::vec3{281.41f, 20, 494.637f}},
    {"Garden", "ToGarden1", {-0.6f, 1, 0.3f}, glm::vec3{637.403f, 20, 443.033f}},
    {"OtherLevelLowLeft", "Market", {-1.1f, 0, 0.7f}, std::nullopt},
    {"OtherLevelHighRight", "Market", {1.1f, 1.5f, -0.7f}, std::nullopt},
};

class PortalEntry : public LoadHomeSceneTest, public ::testing::WithParamInterface<EntryCase> {};

// Two corners are tried for some levels to separate the two rules. For Market, standing at (48.9,
// 0, 30.7) must record (50.9, 0, 30.7), while for ToHome1 both corners must give the same fixed
// point.
TEST_P(PortalEntry, RecordsTheLevelsFixedPointOrTheShiftedPositionAndLoadsIt) {
    const EntryCase& c = GetParam();
    startTown(c.level);
    const glm::vec3 stood = kPortal + c.offset;
    place("Walker", stood);
    frame();
    EXPECT_TRUE(save().saved);
    EXPECT_EQ(save().level, c.level);
    // The comparison is exact, so the expected position is built by the same float additions from
    // the spot where the player was placed.
    EXPECT_EQ(save().pos, c.fixedPoint.value_or(stood + glm::vec3(2, 0, 0)));

    // The record is there after the first frame, but the switch of scene is complete only after
    // this second one.
    frame();
    EXPECT_EQ(engine().scenes().activeSceneName(), c.level);
    EXPECT_NE(find("LevelMarker"), nullptr);
    // The Walker lives in Town, so its absence shows that the level replaced the town and was not
    // added to it.
    EXPECT_EQ(find("Walker"), nullptr) << "the town stayed";
    EXPECT_TRUE(save().saved) << "the record did not survive the load";
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, PortalEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadHomeSceneTest, OnlyTheWatchedObjectFiresThePortal) {
    startTown("ToGym1");
    place("Horse", kPortal);
    // Ten frames leave ample room for a load, which needs only two when the Walker enters.
    frames(10);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Town");
    EXPECT_FALSE(engine().scenes().busy()) << "a load began";
    EXPECT_FALSE(save().saved);
    EXPECT_EQ(save().level, std::nullopt);
    EXPECT_EQ(save().pos, glm::vec3(0));

    // The Horse is still in the portal at this point. The Walker's entry firing it shows that the
    // portal worked all along and had passed over the Horse, even though both carry the Player
    // tag.
    place("Walker", kPortal);
    frames(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "ToGym1");
    EXPECT_TRUE(save().saved);
}

struct HeadingCase {
    const char* name;
    glm::vec3 euler;  // pitch, yaw, roll of the player
    float recorded;
    friend void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.name; }
};

// Negative and oversized yaws must wrap: -5 + 360 = 355 and 370 - 360 = 10. The last case expects
// the yaw of 30 alone, unaffected by a pitch of 10 and a roll of 5.
const HeadingCase kHeadings[] = {
    {"SlightlyLeft", {0, -5, 0}, 355},
    {"Ahead", {0, 0, 0}, 0},
    {"Right", {0, 90, 0}, 90},
    {"LeftQuarter", {0, -90, 0}, 270},
    {"JustUnderAFullTurn", {0, 359.5f, 0}, 359.5f},
    {"MoreThanAFullTurn", {0, 370, 0}, 10},
    {"TiltedAndRolled", {10, 30, 5}, 30},
};

class PortalHeading : public LoadHomeSceneTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(PortalHeading, IsTheAngleAboutTheVerticalInZeroTo360) {
    const HeadingCase& c = GetParam();
    startTown("Market");
    // The player is turned before being moved, so the heading is already set when the contact
    // fires.
    object("Walker").transform().setEulerAngles(c.euler);
    place("Walker", kPortal);
    frame();
    ASSERT_TRUE(save().saved);
    // The tolerance allows for rounding in the rotation, and the range is checked apart from it:
    // for Ahead, a result of -0.0001 would pass here but fail the lower bound.
    EXPECT_NEAR(save().rot, c.recorded, 1e-3f);
    EXPECT_GE(save().rot, 0.0f);
    EXPECT_LT(save().rot, 360.0f);
}

INSTANTIATE_TEST_SUITE_P(Headings, PortalHeading, ::testing::ValuesIn(kHeadings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
