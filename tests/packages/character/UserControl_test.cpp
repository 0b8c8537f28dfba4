// The walking input of the character package as the camera sees it: walking relative to the view,
// the body's velocity set to match, stopped by a wall but not by a trigger, and still when off;
// and as a character controller on a ground box: falling, kerbs, slopes, walls, jumps.

#include "packages/character/UserControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <optional>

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
        // The ground's top is at y 0.
        makeBox("Ground", {0, -0.5f, 0}, {200, 1, 200}, 0);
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
        glm::vec3 moved = player.transform().position() - glm::vec3(1, 0, 2);
        EXPECT_NEAR(moved.y, 0, 0.03f) << "on the ground";
        moved.y = 0;
        EXPECT_NEAR(glm::distance(moved, c.direction * kWalkSpeed), 0, 1e-3f);
        glm::vec3 velocity = velocityOf(player);
        velocity.y = 0;
        EXPECT_NEAR(glm::distance(velocity, c.direction * kWalkSpeed), 0, 1e-3f);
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

// One box (centre, size, turned about z by `tilt` degrees so that a slope rises towards +x) on
// the ground, the player set down at `start`, input held for `seconds`, where it ends up.
TEST_F(UserControlTest, GravityKerbsSlopesAndWalls) {
    // A slope whose lowest edge lies on the ground at x 2, 10 long, 0.2 thick.
    auto slope = [](float deg) {
        const float a = glm::radians(deg);
        return glm::vec3(2 + 5 * std::cos(a) + 0.1f * std::sin(a), 5 * std::sin(a) - 0.1f * std::cos(a), 0);
    };
    struct Case {
        const char* name;
        glm::vec3 center, size;
        float tilt;
        glm::vec3 start;
        float h, v, seconds;
        glm::vec3 min, max;  // bounds of where it ends
    };
    const float r = kRadius;
    const Case cases[] = {
        {"falls to the ground",
         {20, 0, 20},
         {1, 1, 1},
         0,
         {0, 3, 0},
         0,
         0,
         2,
         {-0.01f, 0, -0.01f},
         {0.01f, 0.03f, 0.01f}},
        {"climbs a 0.35 kerb",
         {5, 0.175f, 0},
         {6, 0.35f, 6},
         0,
         {0, 0, 0},
         0,
         1,
         1.5f,
         {5, 0.35f, -0.1f},
         {6.1f, 0.38f, 0.1f}},
        {"stops at a 0.6 step",
         {5, 0.3f, 0},
         {6, 0.6f, 6},
         0,
         {0, 0, 0},
         0,
         1,
         1.5f,
         {2 - r - 0.1f, 0, -0.1f},
         {2 - r + 1e-3f, 0.03f, 0.1f}},
        {"walks up a 40 degree slope",
         slope(40),
         {10, 0.2f, 10},
         40,
         {0, 0, 0},
         0,
         1,
         1.5f,
         {4.5f, 2, -0.1f},
         {6.5f, 4, 0.1f}},
        {"does not walk up a 55 degree one",
         slope(55),
         {10, 0.2f, 10},
         55,
         {0, 0, 0},
         0,
         1,
         1.5f,
         {1.5f, 0, -0.1f},
         {2.2f, 0.3f, 0.1f}},
        {"stops at a wall",
         {3, 2, 0},
         {1, 4, 10},
         0,
         {0, 0, 0},
         0,
         1,
         1.5f,
         {2.5f - r - 0.1f, 0, -0.1f},
         {2.5f - r + 1e-3f, 0.03f, 0.1f}},
        {"slides along a wall met at an angle",
         {3, 2, 0},
         {1, 4, 20},
         0,
         {0, 0, 0},
         -1,
         1,
         1.5f,
         {2.5f - r - 0.1f, 0, 3.2f},
         {2.5f - r + 1e-3f, 0.03f, 4.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        makeViewCamera({0, 90, 0});  // forward is +x, the view's right is -z
        engine::SceneObject& box = makeBox("Box", c.center, c.size, 0);
        box.transform().setRotation(engine::Euler::toQuat({0, 0, c.tilt}));
        engine::SceneObject& player = makePlayer(c.start);
        hold(c.h, c.v);
        run(c.seconds);
        const glm::vec3 p = player.transform().position();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(p[i], c.min[i]) << "axis " << i << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_LE(p[i], c.max[i]) << "axis " << i << " at " << p.x << ", " << p.y << ", " << p.z;
        }
        EXPECT_TRUE(player.getComponent<packages::UserControl>()->grounded());
    }
}

TEST_F(UserControlTest, JumpsOnSpaceOrTheButtonAndLands) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "space" : "Jump");
        restart();
        makeViewCamera({0, 0, 0});
        engine::SceneObject& player = makePlayer();
        auto* control = player.getComponent<packages::UserControl>();
        run(0.2f);
        ASSERT_TRUE(control->grounded());
        if (key)
            engine().input().pressKey("space");
        else
            control->Jump();
        frame();
        float highest = 0;
        for (int f = 0; f < 30; ++f) {
            frame();
            highest = std::max(highest, player.transform().position().y);
        }
        EXPECT_GT(highest, 0.8f);
        EXPECT_FALSE(control->grounded());
        run(1.5f);
        EXPECT_TRUE(control->grounded());
        EXPECT_NEAR(player.transform().position().y, 0, 0.03f);

        // Put on the ground while rising (a fall caught, a script's place): it stands there.
        control->Jump();
        for (int f = 0; f < 5; ++f) frame();
        ASSERT_GT(player.transform().position().y, 0.3f);
        player.transform().setPosition({2, 0, 2});
        frame();
        EXPECT_TRUE(control->grounded());
        EXPECT_NEAR(player.transform().position().y, 0, 0.03f);
    }
}

TEST_F(UserControlTest, SwitchedOffItNeitherMovesNorFallsNorLeavesAVelocity) {
    makeViewCamera({0, 0, 0});
    engine::SceneObject& player = makePlayer();
    hold(0, 1);
    run(0.5f);
    ASSERT_GT(glm::length(velocityOf(player)), 1);

    // Off, lifted above the ground as a rider is: it stays in the air.
    player.getComponent<packages::UserControl>()->setEnabled(false);
    player.transform().setPosition(player.transform().position() + glm::vec3(0, 2, 0));
    const glm::vec3 at = player.transform().position();
    run(0.5f);
    EXPECT_EQ(player.transform().position(), at);
    EXPECT_EQ(velocityOf(player), glm::vec3(0));

    // On again, it falls to the ground.
    player.getComponent<packages::UserControl>()->setEnabled(true);
    run(1.5f);
    EXPECT_NEAR(player.transform().position().y, 0, 0.03f);
}

}  // namespace
}  // namespace game::testing
