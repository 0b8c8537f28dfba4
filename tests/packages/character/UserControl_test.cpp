// The walking input of the character package as the camera sees it: walking relative to the view,
// the body's velocity set to match, stopped by a wall but not by a trigger, and still when off.

#include "packages/character/UserControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

constexpr float kRadius = 0.35f;
constexpr float kWalkSpeed = 4.0f;

class UserControlTest : public ViewRig {
  protected:
    // The player as the shipped level has it: walking input, a kinematic body, a capsule.
    engine::SceneObject& makePlayer(glm::vec3 position = glm::vec3(0)) {
        engine::SceneObject& o = world().createObject("Player");
        o.transform().setPosition(position);
        o.setActive(false);
        o.addComponent<packages::UserControl>();
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        auto& c = o.addComponent<engine::Collider>();
        c.shape = engine::ColliderShape::Kind::Capsule;
        c.radius = kRadius;
        c.height = 1.8f;
        c.center = {0, 0.9f, 0};
        o.setActive(true);
        return o;
    }
    engine::SceneObject& makeViewCamera(glm::vec3 angles) {
        engine::SceneObject& o = world().createObject("MainCamera");
        o.transform().setRotation(engine::Euler::toQuat(angles));
        o.addComponent<engine::Camera>();
        return o;
    }
    void hold(float horizontal, float vertical) {
        engine().input().setAxis("Horizontal", horizontal);
        engine().input().setAxis("Vertical", vertical);
    }
    static glm::vec3 velocityOf(engine::SceneObject& o) {
        return o.getComponent<engine::Rigidbody>()->velocity();
    }
};

TEST_F(UserControlTest, WalksRelativeToTheViewOnTheGround) {
    struct Case {
        glm::vec3 cameraAngles;
        float h, v;
        glm::vec3 direction;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 0}, 0, 1, {0, 0, 1}},         {{0, 90, 0}, 0, 1, {1, 0, 0}},
        {{0, 90, 0}, 1, 0, {0, 0, -1}},    // the view's right
        {{0, 0, 0}, 1, 1, {d, 0, d}},      // a diagonal is no faster
        {{35, 180, 0}, 0, 1, {0, 0, -1}},  // a pitched view still walks level, at full speed
        {{0, 0, 0}, 0, -0.5f, {0, 0, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "camera yaw " << c.cameraAngles.y << " h " << c.h << " v " << c.v);
        restart();
        makeViewCamera(c.cameraAngles);
        engine::SceneObject& player = makePlayer({1, 0, 2});
        hold(c.h, c.v);
        run(1);
        const glm::vec3 moved = player.transform().position() - glm::vec3(1, 0, 2);
        EXPECT_NEAR(glm::distance(moved, c.direction * kWalkSpeed), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(velocityOf(player), c.direction * kWalkSpeed), 0, 1e-3f);
        // The character faces where it walks.
        const float yaw = engine::Euler::wrap360(glm::degrees(std::atan2(c.direction.x, c.direction.z)));
        EXPECT_NEAR(eulerOf(player).y, yaw, 1e-2f);
    }
}

TEST_F(UserControlTest, AWallStopsTheCharacterWhereverTheFramesFallAndATriggerDoesNot) {
    // One frame in six at 60 frames a second has no fixed step; walls at distances a little apart
    // make every frame of that cycle the one in which the character reaches the wall.
    for (int i = 0; i < 12; ++i) {
        const float face = 2.5f + 0.037f * i;
        SCOPED_TRACE(::testing::Message() << "wall face at x = " << face);
        restart();
        makeViewCamera({0, 90, 0});
        makeBox("Wall", {face + 0.5f, 1, 0}, {1, 4, 4}, 0);
        engine::SceneObject& player = makePlayer();
        hold(0, 1);
        for (int f = 0; f < 120; ++f) {
            frame();
            ASSERT_LE(player.transform().position().x, face - kRadius + 1e-4f)
                << "inside the wall at frame " << f;
        }
        EXPECT_GT(player.transform().position().x, face - kRadius - 0.1f) << "stopped short of the wall";
        EXPECT_NEAR(glm::length(velocityOf(player)), 0, 1e-3f);
    }

    restart();
    makeViewCamera({0, 90, 0});
    makeBox("Trigger", {3, 1, 0}, {1, 4, 4}, 0, true);
    engine::SceneObject& player = makePlayer();
    hold(0, 1);
    run(2);
    EXPECT_NEAR(player.transform().position().x, 2 * kWalkSpeed, 1e-2f);
}

TEST_F(UserControlTest, SwitchedOffItNeitherMovesNorLeavesAVelocity) {
    makeViewCamera({0, 0, 0});
    engine::SceneObject& player = makePlayer();
    hold(0, 1);
    run(0.5f);
    ASSERT_GT(glm::length(velocityOf(player)), 1);

    player.getComponent<packages::UserControl>()->setEnabled(false);
    const glm::vec3 at = player.transform().position();
    run(0.5f);
    EXPECT_EQ(player.transform().position(), at);
    EXPECT_EQ(velocityOf(player), glm::vec3(0));
}

}  // namespace
}  // namespace game::testing
