// A ceiling of three parts in a row over a walker: from below the camera sees all of them; from
// above, only the parts on the line from the camera to the walker's feet and head go, they come
// back once the line has moved on, and without a target or a camera the ceiling is whole.

#include "game/view/RoofCutaway.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/ShapeRenderer.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

TEST(RoofCutawayBlocks, MeetsTheSegmentOnlyWhereItCrossesTheGrownBox) {
    const glm::vec3 lo{-1, 4, -1}, hi{1, 4.2f, 1};
    struct Case {
        const char* what;
        glm::vec3 from, to;
        float margin;
        bool blocks;
    } cases[] = {
        {"straight down through it", {0, 8, 0}, {0, 0, 0}, 0, true},
        {"down beside it", {3, 8, 0}, {3, 0, 0}, 0, false},
        {"down beside it, within the margin", {1.5f, 8, 0}, {1.5f, 0, 0}, 0.6f, true},
        {"stops short above it", {0, 8, 0}, {0, 5, 0}, 0, false},
        {"slanting under it", {-5, 3, 0}, {5, 3, 0}, 0.6f, false},
        {"slanting across its thickness", {-5, 5, 0}, {5, 3.4f, 0}, 0, true},
        {"along its plane, outside", {-5, 4.1f, 3}, {5, 4.1f, 3}, 0, false},
        {"starting inside it", {0, 4.1f, 0}, {0, 9, 9}, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoofCutaway::blocks(lo, hi, c.margin, c.from, c.to), c.blocks) << c.what;
    }
}

const char* const kRoom = R"({ "objects": [
    { "name": "Eye", "position": [0, 3, -4], "components": [ { "type": "Camera" } ] },
    { "name": "Walker", "position": [0, 0, 0] },
    { "name": "Ceiling", "components": [ { "type": "RoofCutaway", "target": "Walker" } ],
      "children": [
        { "name": "West", "position": [-5, 4.05, 0], "components": [
            { "type": "ShapeRenderer", "shape": "box", "size": [5, 0.1, 5] } ] },
        { "name": "Middle", "position": [0, 4.05, 0], "components": [
            { "type": "ShapeRenderer", "shape": "box", "size": [5, 0.1, 5] } ],
          "children": [ { "name": "Lamp", "position": [0, -0.4, 0], "components": [
            { "type": "ShapeRenderer", "shape": "sphere", "size": [0.4, 0.4, 0.4] } ] } ] },
        { "name": "East", "position": [5, 4.05, 0], "components": [
            { "type": "ShapeRenderer", "shape": "box", "size": [5, 0.1, 5] } ] } ] }
  ] })";

class RoofCutawayTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Room", kRoom);
        start("Room");
        frame();
    }
    RoofCutaway& roof() { return *object("Ceiling").getComponent<RoofCutaway>(); }
    bool drawn(const std::string& part) {
        return object("Ceiling/" + part).getComponent<engine::ShapeRenderer>()->isActiveAndEnabled();
    }
    // Which of West, Middle and East are drawn, as "WME" with a '-' for each that is cut away.
    std::string parts() {
        return std::string(drawn("West") ? "W" : "-") + (drawn("Middle") ? "M" : "-") +
               (drawn("East") ? "E" : "-");
    }
};

TEST_F(RoofCutawayTest, FromBelowTheCeilingIsWhole) {
    EXPECT_EQ(roof().parts(), 3);
    EXPECT_EQ(parts(), "WME");
    EXPECT_EQ(roof().hidden(), 0);
}

TEST_F(RoofCutawayTest, FromAboveOnlyThePartsOnTheLineOfSightGoAndComeBack) {
    place("Eye", {0, 7, -4});
    frame();
    EXPECT_EQ(parts(), "W-E");
    // What hangs from a part goes with it.
    EXPECT_FALSE(object("Ceiling/Middle/Lamp").getComponent<engine::ShapeRenderer>()->isActiveAndEnabled());
    // From far to the west: the line crosses the ceiling over the west part, and passes west of the
    // lamp under the middle one.
    place("Eye", {-12, 7, 0});
    frame();
    EXPECT_EQ(parts(), "-ME");
    EXPECT_TRUE(object("Ceiling/Middle/Lamp").getComponent<engine::ShapeRenderer>()->isActiveAndEnabled());
    // The walker goes east with the camera behind it: the part over the walker now.
    place("Walker", {5, 0, 0});
    place("Eye", {5, 7, -4});
    frame();
    EXPECT_EQ(parts(), "WM-");
}

TEST_F(RoofCutawayTest, WithoutATargetOrACameraTheCeilingIsWhole) {
    place("Eye", {0, 7, -4});
    frame();
    ASSERT_EQ(roof().hidden(), 1);
    roof().target = nullptr;
    frame();
    EXPECT_EQ(parts(), "WME");
    roof().target = &object("Walker");
    place("Eye", {0, 7, -4});
    frame();
    ASSERT_EQ(roof().hidden(), 1);
    object("Eye").setActive(false);
    frame();
    EXPECT_EQ(parts(), "WME");
}

}  // namespace
}  // namespace game::testing
