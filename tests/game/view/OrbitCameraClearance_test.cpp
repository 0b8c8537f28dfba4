// The orbit camera kept clear of what stands between the player and itself: brought forward in
// front of any solid collider on the way back (whatever its layer; not triggers, not the player's
// own collider, not the horse the player rides), eased back out when the way clears, and turned
// aside when something holds it close to the player.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/physics/Collider.h"
#include "game/view/OrbitCamera.h"
#include "packages/horse/Horse.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

constexpr float kTol = 2e-3f;
constexpr float kRadius = engine::CameraSweep::kDefaultRadius;

class OrbitCameraClearance : public ViewRig {
  protected:
    // The player at the origin and a PlayerCamera2 looking along +z from behind, level, its pivot
    // 1.5 above the player: clear, the camera stands at z = -2.4 (the arm of 2.5 less 0.1).
    PlayerCamera2& level(bool playerCollider = false) {
        openScene("Town");
        makeControl();
        engine::SceneObject& target = makeTarget();
        if (playerCollider) {
            target.setActive(false);
            auto& c = target.addComponent<engine::Collider>();
            c.shape = engine::ColliderShape::Kind::Capsule;
            c.radius = 0.35f;
            c.height = 1.8f;
            c.center = {0, 0.9f, 0};
            target.setActive(true);
        }
        auto& cam = makeCamera<PlayerCamera2>(&target);
        cam.targetOffset = {0, 1.5f, 0};
        return cam;
    }
    static glm::vec3 pivotOf(const PlayerCamera2& cam) {
        return cam.target->transform().position() + cam.targetPos;
    }
};

struct ClearanceCase {
    const char* name;
    int layer;  // of a wall whose near face lies 1.7 behind the pivot; -1: no wall
    bool trigger;
    engine::LayerMask sweepMask;
    bool playerCollider;
    float cameraZ;
};

const float kBlocked = -(1.7f - kRadius);
const ClearanceCase kClearanceCases[] = {
    {"NothingBehind", -1, false, {engine::kAllLayers}, false, -2.4f},
    // A wall the line of sight does not see (a parked car, a punch bag) holds the camera too.
    {"AWallOffTheSightLayers", kSceneryLayer + 1, false, {engine::kAllLayers}, false, kBlocked},
    {"SceneryOnTheSightLayer", kSceneryLayer, false, {engine::kAllLayers}, false, kBlocked},
    {"ATrigger", kSceneryLayer + 1, true, {engine::kAllLayers}, false, -2.4f},
    {"ALayerLeftOutOfTheSweep", kSceneryLayer + 1, false, {~(1u << (kSceneryLayer + 1))}, false, -2.4f},
    // The pivot lies inside the player's own capsule: it is looked through.
    {"ThePlayersOwnCollider", -1, false, {engine::kAllLayers}, true, -2.4f},
};

class OrbitCameraClearanceCases : public OrbitCameraClearance,
                                  public ::testing::WithParamInterface<ClearanceCase> {};

TEST_P(OrbitCameraClearanceCases, SolidCollidersOnTheWayBackBringTheCameraForward) {
    const ClearanceCase& c = GetParam();
    auto& cam = level(c.playerCollider);
    cam.sweepMask = c.sweepMask;
    if (c.layer >= 0) makeBox("Wall", {0, 1.5f, -2.2f}, {4, 4, 1}, c.layer, c.trigger);
    settle();
    const glm::vec3 at = cam.transform().position();
    EXPECT_NEAR(at.x, 0, kTol);
    EXPECT_NEAR(at.y, 1.5f, kTol);
    EXPECT_NEAR(at.z, c.cameraZ, kTol);
    EXPECT_NEAR(cam.x, 0, kTol) << "not turned aside";
}

INSTANTIATE_TEST_SUITE_P(Cases, OrbitCameraClearanceCases, ::testing::ValuesIn(kClearanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCameraClearance, ItEasesBackOutWhenTheWallGoes) {
    auto& cam = level();
    engine::SceneObject& wall = makeBox("Wall", {0, 1.5f, -2.2f}, {4, 4, 1}, kSceneryLayer + 1);
    settle();
    EXPECT_NEAR(cam.transform().position().z, kBlocked, kTol);
    wall.getComponent<engine::Collider>()->setEnabled(false);
    frame();
    EXPECT_GT(cam.transform().position().z, kBlocked - 0.15f) << "no jump back";
    settle(2);
    EXPECT_NEAR(cam.transform().position().z, -2.4f, kTol);
}

TEST_F(OrbitCameraClearance, HeldCloseToThePlayerItTurnsAsideToAClearSide) {
    auto& cam = level();
    // A post right behind the player (a punch bag the player faces): its face 0.6 behind the pivot.
    makeBox("Post", {0, 1.5f, -0.9f}, {0.6f, 4, 0.6f}, kSceneryLayer + 1);
    // While time stands the view holds still.
    engine().time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(cam.x, 0);
    engine().time().setTimeScale(1);
    settle();
    EXPECT_NE(cam.x, 0) << "turned aside";
    EXPECT_EQ(std::fmod(std::abs(cam.x), 30.0f), 0) << "by whole steps";
    EXPECT_LE(std::abs(cam.x), 90);
    // The arm clear again, whole, and looking at the player from the side it turned to.
    EXPECT_NEAR(glm::distance(cam.transform().position(), pivotOf(cam)), 2.4f, 0.01f);
    EXPECT_NEAR(eulerOf(cam.object()).y, std::fmod(cam.x + 360, 360.0f), 0.05f);
}

TEST_F(OrbitCameraClearance, TheHorseThePlayerRidesIsLookedThrough) {
    for (bool ridden : {true, false}) {
        SCOPED_TRACE(ridden ? "ridden" : "stood in");
        restart();
        openScene("Ranch");
        makeControl();
        engine::SceneObject& target = makeTarget();
        engine::SceneObject& horseObject = world().createObject("Horse");
        horseObject.transform().setPosition({0, 0, 5});
        horseObject.setActive(false);
        horseObject.addComponent<engine::Rigidbody>().isKinematic = true;
        auto& body = horseObject.addComponent<engine::Collider>();
        body.size = {0.8f, 1.6f, 2.2f};
        body.center = {0, 1.1f, 0};
        auto& horse = horseObject.addComponent<packages::Horse>();
        horse.rider = &target;
        horseObject.setActive(true);
        // Looking up from below, the arm runs from the rider's pivot down through the horse's rump.
        auto& cam = makeCamera<PlayerCamera2>(&target);
        cam.targetOffset = {0, 1.4f, 0};
        frame();
        cam.y = -30;
        settle(2);
        if (ridden) {
            horse.Mount();
        } else {
            horse.setEnabled(false);
            target.transform().setPosition({0, 1, 4.9f});
        }
        frame();
        ASSERT_NEAR(target.transform().position().z, 4.9f, kTol) << "on the horse's seat";
        const float reach = glm::distance(cam.transform().position(), pivotOf(cam));
        if (ridden) {
            EXPECT_NEAR(reach, 1.4f, 0.01f) << "the whole arm below the horizon";
        } else {
            EXPECT_LT(reach, 0.7f) << "held by the horse's back";
        }
    }
}

}  // namespace
}  // namespace game::testing
