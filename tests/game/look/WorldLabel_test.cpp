// A name in the world: where a point lands on the screen through a camera, and the labels a GUI
// pass draws for an object in front of, behind, too far from and too close under the active camera,
// and behind a wall.

#include "game/look/WorldLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

constexpr int kW = 1280, kH = 720;

// A camera at the origin looking along +z, 60 degrees high.
engine::CameraView eye() {
    return engine::CameraView({0, 0, 0}, glm::quat(1, 0, 0, 0), 60, 0.3f, 1000, float(kW) / float(kH));
}

TEST(WorldLabelProjection, PointsLandWhereTheCameraSeesThem) {
    const float up = std::tan(glm::radians(30.0f));  // the top edge at a depth of 1
    const float side = up * float(kW) / float(kH);
    struct Case {
        const char* what;
        glm::vec3 point;
        std::optional<glm::vec2> pixel;
    };
    const std::vector<Case> cases = {
        {"straight ahead", {0, 0, 10}, glm::vec2(640, 360)},
        {"half-way up", {0, 5 * up, 10}, glm::vec2(640, 180)},
        {"half-way right", {5 * side, 0, 10}, glm::vec2(960, 360)},
        {"behind", {0, 0, -10}, std::nullopt},
        {"behind, on the axis of a mirrored view", {0, 5 * up, -10}, std::nullopt},
        {"beside the camera", {3, 0, 0}, std::nullopt},
        {"off the screen", {0, 20 * up, 10}, std::nullopt},
        {"too far", {0, 0, 50}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = WorldLabel::project(eye(), c.point, 45, kW, kH);
        ASSERT_EQ(got.has_value(), c.pixel.has_value()) << c.what;
        if (!got) continue;
        EXPECT_NEAR(got->x, c.pixel->x, 0.5f) << c.what;
        EXPECT_NEAR(got->y, c.pixel->y, 0.5f) << c.what;
    }
}

const char* const kDoors = R"({
  "objects": [
    { "name": "Eye", "components": [ { "type": "Camera" } ] },
    { "name": "Door", "position": [0, 0, 10],
      "components": [ { "type": "WorldLabel", "text": "Gym", "height": 0, "maxDistance": 45 } ] },
    { "name": "Back", "position": [0, 0, -10],
      "components": [ { "type": "WorldLabel", "text": "Home", "height": 0 } ] },
    { "name": "Tall", "position": [2, 0, 10],
      "components": [ { "type": "WorldLabel", "text": "Garden", "height": 8 } ] },
    { "name": "Far", "position": [0, 0, 80],
      "components": [ { "type": "WorldLabel", "text": "Ranch", "height": 0, "maxDistance": 45 } ] }
  ]
})";

// Doors with walls about them: the gym's sign just in front of its own hall, a shed's door behind
// another building, a kiosk's behind a parked van (solid, but no building).
const char* const kWalledDoors = R"({
  "objects": [
    { "name": "Eye", "components": [ { "type": "Camera" } ] },
    { "name": "Door", "position": [0, 0, 10],
      "components": [ { "type": "WorldLabel", "text": "Gym", "height": 0 } ] },
    { "name": "GymHall", "layer": 8, "position": [0, 0, 15.5],
      "components": [ { "type": "Collider", "shape": "box", "size": [4, 4, 10] } ] },
    { "name": "Shed", "position": [-6, 0, 20],
      "components": [ { "type": "WorldLabel", "text": "Shed", "height": 0 } ] },
    { "name": "Building", "layer": 8, "position": [-6, 0, 15],
      "components": [ { "type": "Collider", "shape": "box", "size": [3, 3, 1] } ] },
    { "name": "Kiosk", "position": [6, 0, 20],
      "components": [ { "type": "WorldLabel", "text": "Kiosk", "height": 0 } ] },
    { "name": "Van", "position": [6, 0, 15],
      "components": [ { "type": "Collider", "shape": "box", "size": [3, 3, 1] } ] }
  ]
})";

class WorldLabelTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Doors", kDoors);
        writeScene("WalledDoors", kWalledDoors);
        start("Doors");
        frame();
    }
    std::vector<engine::GuiLabel> labelsOf(const std::string& text) {
        std::vector<engine::GuiLabel> out;
        for (const auto& l : engine().services().get<engine::UiSystem>().labels())
            if (l.text == text) out.push_back(l);
        return out;
    }
};

TEST_F(WorldLabelTest, OnlyTheDoorInFrontAndNearIsNamedAtItsPixel) {
    const auto gym = labelsOf("Gym");
    ASSERT_FALSE(gym.empty());
    const engine::GuiLabel& top = gym.back();  // drawn last, over its shadow
    EXPECT_NEAR(top.x + top.w / 2, 640, 1);
    EXPECT_NEAR(top.y + top.h / 2, 360, 1);
    EXPECT_EQ(top.style.alignment, "middle-center");
    EXPECT_TRUE(top.inWorld) << "a name in the world lies under the HUD's widgets";
    EXPECT_TRUE(labelsOf("Home").empty());
    // The point above the tall door is off the top of the screen: its name comes down onto it.
    const auto garden = labelsOf("Garden");
    ASSERT_FALSE(garden.empty());
    const auto down = WorldLabel::project(eye(), {2, 8 * 0.6f, 10}, 45, kW, kH);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(garden.back().y + garden.back().h / 2, down->y, 1);
    EXPECT_TRUE(labelsOf("Ranch").empty());

    // Paused, the pause menu covers the world: no names over it.
    engine().time().setTimeScale(0);
    frame();
    EXPECT_TRUE(labelsOf("Gym").empty());
    engine().time().setTimeScale(1);

    // Walking past the near door up to the far one: the far one is named, the near one is behind.
    place("Eye", {0, 0, 50});
    frame();
    EXPECT_FALSE(labelsOf("Ranch").empty());
    EXPECT_TRUE(labelsOf("Gym").empty());
}

TEST_F(WorldLabelTest, ABuildingInTheWayHidesANameUntilItIsGone) {
    restart("WalledDoors");
    frame();
    EXPECT_FALSE(labelsOf("Gym").empty()) << "its own hall, behind the sign, hides nothing";
    EXPECT_TRUE(labelsOf("Shed").empty()) << "behind a building";
    EXPECT_FALSE(labelsOf("Kiosk").empty()) << "a van is not a wall";

    // The building goes: the shed is named again within the frames between two looks.
    place("Building", {-6, 0, -40});
    const int every = object("Shed").getComponent<WorldLabel>()->checkEvery;
    frames(every);
    EXPECT_FALSE(labelsOf("Shed").empty());

    // Turned away and back, a label looks at once rather than show what it saw before.
    place("Building", {-6, 0, 15});
    place("Eye", {0, 0, 200});
    frame();
    place("Eye", {0, 0, 0});
    frame();
    EXPECT_TRUE(labelsOf("Shed").empty());
}

}  // namespace
}  // namespace game::testing
