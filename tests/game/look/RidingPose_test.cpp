// Riders sit on their mounts as the shipped vehicles and horses seat them: on the motorbike the
// legs go round its tank, not through it; on a horse the boots hang beside its flanks, not under
// its belly; at the boat's wheel the player stands on the deck.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "game/look/HorseFigure.h"
#include "game/look/PersonFigure.h"
#include "packages/horse/Horse.h"
#include "packages/traffic/VehicleBoarding.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

class RidingPoseTest : public GameFixture {
  protected:
    PersonFigure& rider() { return *object("Player").getComponent<PersonFigure>(); }
    // Points along each leg, in world space: the thigh's middle, the knee, the shin's middle and the
    // boot.
    std::vector<glm::vec3> legPoints() {
        std::vector<glm::vec3> out;
        const PersonFigure::Joints& j = rider().joints();
        for (int s = 0; s < 2; ++s) {
            out.push_back(j.hip[s]->transformPoint({0, -0.22f, 0}));
            out.push_back(j.knee[s]->position());
            out.push_back(j.knee[s]->transformPoint({0, -0.22f, 0}));
            out.push_back(j.knee[s]->transformPoint({0, -0.44f, 0.05f}));
        }
        return out;
    }
    // How deep `p` lies inside the box drawn by the renderer on `part` (negative: outside).
    static float depthIn(const engine::SceneObject& part, glm::vec3 p) {
        const auto* shape = part.getComponent<engine::ShapeRenderer>();
        const glm::vec3 local = part.transform().inverseTransformPoint(p) - shape->center;
        const glm::vec3 half = shape->size * 0.5f;
        return std::min({half.x - std::abs(local.x), half.y - std::abs(local.y), half.z - std::abs(local.z)});
    }
};

TEST_F(RidingPoseTest, TheLegsGoRoundTheMotorbikesTank) {
    start("City");
    object("Player").transform().setPosition({441.6f, 20, 257});
    frames(3);
    object("Player").getComponent<packages::VehicleBoarding>()->GetIn();
    run(1);
    ASSERT_TRUE(object("Player").getComponent<packages::VehicleBoarding>()->sit);
    const engine::SceneObject& tank = object("Motorbike/MotorbikeTank");
    // The limbs are about 0.12 thick: their middle lines keep that far from the tank's faces.
    for (const glm::vec3& p : legPoints())
        EXPECT_LT(depthIn(tank, p), -0.05f) << p.x << " " << p.y << " " << p.z;
}

TEST_F(RidingPoseTest, OnAHorseTheBootsHangBesideItsFlanks) {
    start("ToHorse1");
    engine::SceneObject& horse = object("Horse1");
    object("Player").transform().setPosition(horse.transform().position() + glm::vec3(1.5f, 0, 0));
    frames(3);
    horse.getComponent<packages::Horse>()->Mount();
    run(1);
    const engine::Transform& body = *horse.getComponent<HorseFigure>()->joints().body;
    const auto* shape = body.object().getComponent<engine::ShapeRenderer>();
    const PersonFigure::Joints& j = rider().joints();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "left" : "right");
        const glm::vec3 boot = body.inverseTransformPoint(j.knee[s]->transformPoint({0, -0.44f, 0.05f}));
        // Beside the body's widest, at the height of its belly or below.
        EXPECT_GT(std::abs(boot.x), shape->size.x * 0.5f + 0.05f);
        EXPECT_LT(boot.y, 0.0f);
    }
}

TEST_F(RidingPoseTest, AtTheBoatsWheelThePlayerStandsOnTheDeck) {
    seedStore({{"ind4", 1}});
    start("City");
    object("Player").transform().setPosition({700, 20, 83.2f});
    frames(3);
    object("Player").getComponent<packages::VehicleBoarding>()->GetIn();
    run(1);
    ASSERT_TRUE(object("Player").getComponent<packages::VehicleBoarding>()->sit);
    EXPECT_NEAR(rider().pose().hipsY, PersonFigure::kHipHeight, 0.02f);
    EXPECT_NEAR(rider().pose().hip[0], 0, 1);
    const engine::SceneObject& deck = object("Ship/ShipDeck");
    const glm::vec3 feet = object("Player").transform().position();
    const float deckTop =
        deck.transform().position().y + deck.getComponent<engine::ShapeRenderer>()->size.y * 0.5f;
    EXPECT_NEAR(feet.y, deckTop, 0.05f);
}

}  // namespace
}  // namespace game::testing
