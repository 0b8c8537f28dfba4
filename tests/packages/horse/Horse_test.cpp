// The horse package's horse as a level holds it (the shipped Horse, Player and Controls
// templates): mounting seats the player and switches walking off, the stick picks walk, trot or
// gallop and turns, a jump leaves the ground and lands, dismounting puts the player down on a
// free spot beside it, and a horse without a rider keeps to its paddock.

#include "packages/horse/Horse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "packages/character/UserControl.h"
#include "packages/horse/HorseHud.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Ground whose top is at -0.1; a paddock of 12 x 10 round (0, 0, 30); Horse facing +x at the
// origin, Horse2 in the paddock; the player some way off. Walls are added by the tests that
// want them (parked far off).
const char* const kScene = R"({ "objects": [
  { "name": "Ground", "position": [0, -0.6, 0],
    "components": [ { "type": "Collider", "shape": "box", "size": [400, 1, 400] } ] },
  { "template": "Player", "position": [0, 0, -10] },
  { "template": "Controls" },
  { "name": "Paddock", "position": [0, 0, 30], "components": [ { "type": "Paddock", "size": [12, 0, 10] } ] },
  { "template": "Horse", "name": "Horse", "position": [0, 0, 0], "rotation": [0, 90, 0] },
  { "template": "Horse", "name": "Horse2", "position": [2, 0, 31],
    "components": [ { "type": "Horse", "paddock": "Paddock" } ] },
  { "name": "WallLeft", "position": [0, 1, 500],
    "components": [ { "type": "Collider", "shape": "box", "size": [6, 2, 1] } ] },
  { "name": "WallRight", "position": [0, 1, 510],
    "components": [ { "type": "Collider", "shape": "box", "size": [6, 2, 1] } ] }
] })";

constexpr float kGround = -0.1f;

class HorseTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Ranch", kScene);
        start("Ranch");
        frame();
    }
    packages::Horse& horse(const std::string& name = "Horse") {
        return *object(name).getComponent<packages::Horse>();
    }
    bool walking() { return object("Player").getComponent<packages::UserControl>()->enabled(); }
    glm::vec3 at(const std::string& name) { return object(name).transform().position(); }
    void hold(float h, float v) {
        engine().input().setAxis("Horizontal", h);
        engine().input().setAxis("Vertical", v);
    }
    void run(double seconds) { runUntil(gameTime(), seconds); }
    // Puts the standing horse back at the origin facing +x and mounts it.
    void mountAtOrigin() {
        place("Horse", {0, 0, 0});
        object("Horse").transform().setRotation(engine::Euler::toQuat({0, 90, 0}));
        frame();
        horse().Mount();
        frame();
    }
};

TEST_F(HorseTest, MountingSeatsThePlayerAndSwitchesWalkingOff) {
    EXPECT_FALSE(object("DismountButton").activeSelf());
    mountAtOrigin();
    EXPECT_TRUE(horse().ridden());
    EXPECT_FALSE(walking());
    EXPECT_TRUE(object("DismountButton").activeSelf());
    const glm::vec3 seat = object("Horse").transform().transformPoint(horse().seat);
    EXPECT_LT(glm::distance(at("Player"), seat), 1e-3f);

    // The rider goes along, its "Target" child with it, and keeps the horse's heading.
    hold(0, 0.3f);
    run(1);
    EXPECT_GT(at("Horse").x, 1.5f);
    EXPECT_LT(glm::distance(at("Player"), object("Horse").transform().transformPoint(horse().seat)), 1e-3f);
    EXPECT_LT(glm::distance(at("Player/Target"), at("Player") + glm::vec3(0, 0.9f, 0)), 1e-3f);
    EXPECT_NEAR(object("Player").transform().eulerAngles().y, 90, 1e-2f);

    // A second mount, of this horse or another, changes nothing.
    horse().Mount();
    horse("Horse2").Mount();
    EXPECT_FALSE(horse("Horse2").ridden());
}

TEST_F(HorseTest, TheStickPicksTheGaitAndTurnsTheHorse) {
    struct Case {
        float v;
        packages::Gait gait;
        float speed;
        const char* animatorBool;  // null: none of the gaits
    };
    const Case cases[] = {
        {0.05f, packages::Gait::Stand, 0, nullptr},  {0.1f, packages::Gait::Walk, 1.8f, "Walk"},
        {0.44f, packages::Gait::Walk, 1.8f, "Walk"}, {0.45f, packages::Gait::Trot, 4.5f, "Trot"},
        {0.84f, packages::Gait::Trot, 4.5f, "Trot"}, {0.85f, packages::Gait::Gallop, 9, "Gallop"},
        {1.0f, packages::Gait::Gallop, 9, "Gallop"}, {-0.5f, packages::Gait::Back, -1.2f, "Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stick " << c.v);
        restart("Ranch");
        frame();
        mountAtOrigin();
        const glm::vec3 from = at("Horse");
        hold(0, c.v);
        run(1);
        EXPECT_EQ(horse().gait(), c.gait);
        EXPECT_NEAR(at("Horse").x - from.x, c.speed, 0.05f) << "along its heading, +x";
        EXPECT_NEAR(at("Horse").z, from.z, 1e-3f);
        EXPECT_NEAR(at("Horse").y, kGround, 0.05f) << "on the ground";
        auto* anim = object("Horse").getComponent<engine::Animator>();
        for (const char* p : {"Walk", "Trot", "Gallop"})
            EXPECT_EQ(anim->getBool(p), c.animatorBool && std::string(p) == c.animatorBool) << p;
    }

    // Turning: full stick right turns it 100° a second, standing or going.
    const float turns[] = {1.0f, -0.5f};
    for (float h : turns) {
        SCOPED_TRACE(::testing::Message() << "turn " << h);
        restart("Ranch");
        frame();
        mountAtOrigin();
        hold(h, 0);
        run(0.5);
        EXPECT_NEAR(object("Horse").transform().eulerAngles().y, engine::Euler::wrap360(90 + 50 * h), 1.0f);
    }
}

TEST_F(HorseTest, AJumpLeavesTheGroundAndLands) {
    horse().Jump();
    frame();
    EXPECT_TRUE(horse().grounded()) << "a horse without a rider does not jump";

    mountAtOrigin();
    hold(0, 0.6f);
    run(0.2);
    horse().Jump();
    float highest = kGround;
    bool landed = false;
    for (int f = 0; f < 100 && !landed; ++f) {
        frame();
        highest = std::max(highest, at("Horse").y);
        if (f == 0) {
            EXPECT_FALSE(horse().grounded());
            horse().Jump();  // no second jump in the air
        }
        landed = horse().grounded();
    }
    EXPECT_TRUE(landed);
    EXPECT_NEAR(highest - kGround, 5.0f * 5.0f / (2 * 20.0f), 0.1f);  // jumpSpeed² / 2g
    EXPECT_NEAR(at("Horse").y, kGround, 0.05f);
    EXPECT_TRUE(object("Horse").getComponent<engine::Animator>()->getBool("Trot"));
    EXPECT_GT(at("Horse").x, 4.5f * (0.2f + 0.45f)) << "it kept going in the air";

    // Put on the ground while rising (a fall caught, a script's place): it stands there.
    horse().Jump();
    frames(5);
    ASSERT_GT(at("Horse").y, kGround + 0.3f);
    place("Horse", {at("Horse").x, kGround, at("Horse").z});
    frame();
    EXPECT_TRUE(horse().grounded());
    EXPECT_NEAR(at("Horse").y, kGround, 0.05f);
}

TEST_F(HorseTest, DismountingPutsThePlayerDownOnAFreeSpotBesideTheHorse) {
    struct Case {
        const char* name;
        bool wallLeft, wallRight;
        glm::vec3 spot;  // for the horse at the origin facing +x; its left is +z
        bool down;
    };
    const Case cases[] = {
        {"the left side", false, false, {0, 0, 1.5f}, true},
        {"the right side when the left is walled", true, false, {0, 0, -1.5f}, true},
        {"behind when both sides are walled", true, true, {-1.5f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart("Ranch");
        frame();
        if (c.wallLeft) place("WallLeft", {0, 1, 1.5f});
        if (c.wallRight) place("WallRight", {0, 1, -1.5f});
        mountAtOrigin();
        horse().Dismount();
        frame();
        EXPECT_FALSE(horse().ridden());
        EXPECT_TRUE(walking());
        EXPECT_FALSE(object("DismountButton").activeSelf());
        EXPECT_TRUE(object("Player").getComponent<engine::Collider>()->enabled());
        const glm::vec3 p = at("Player");
        EXPECT_NEAR(p.x, c.spot.x, 0.05f);
        EXPECT_NEAR(p.z, c.spot.z, 0.05f);
        EXPECT_NEAR(p.y, kGround, 0.05f) << "put down beside it, it stands on the ground";
        // Walking works again from there.
        hold(0, 0);
        run(0.2);
        EXPECT_TRUE(walking());
    }

    // Hemmed in on every side: the rider stays up.
    restart("Ranch");
    frame();
    mountAtOrigin();
    // A pen of four walls round the horse, each where a dismount spot would be.
    const glm::vec3 pens[][2] = {{{0, 1, 1.5f}, {6, 2, 1}},
                                 {{0, 1, -1.5f}, {6, 2, 1}},
                                 {{-1.5f, 1, 0}, {1, 2, 6}},
                                 {{1.5f, 1, 0}, {1, 2, 6}}};
    for (const auto& pen : pens) {
        auto& o = engine().world().createObject("Pen");
        o.setActive(false);  // the physics world takes the shape on enable
        o.transform().setPosition(pen[0]);
        o.addComponent<engine::Collider>().size = pen[1];
        o.setActive(true);
    }
    frame();
    horse().Dismount();
    frame();
    EXPECT_TRUE(horse().ridden());
    EXPECT_FALSE(walking());
}

TEST_F(HorseTest, TheHudButtonsGoToTheRiddenHorseOnly) {
    auto& hud = *object("HorsePanel").getComponent<packages::HorseHud>();
    hud.Dismount();
    hud.Jump();
    frame();
    EXPECT_TRUE(walking()) << "nobody rides: nothing happens";

    horse("Horse2").Mount();
    frame();
    hud.Jump();
    frame();
    EXPECT_FALSE(horse("Horse2").grounded());
    EXPECT_TRUE(horse().grounded());
    run(1);
    hud.Dismount();
    frame();
    EXPECT_FALSE(horse("Horse2").ridden());
    EXPECT_TRUE(walking());
}

TEST_F(HorseTest, WithoutARiderItWandersInsideItsPaddockOnly) {
    auto& wanderer = horse("Horse2");
    const glm::vec3 start = at("Horse2");
    hold(0, 1);  // the stick moves no horse without a rider
    float furthest = 0;
    bool grazed = false;
    auto* paddock = wanderer.paddock.get();
    ASSERT_NE(paddock, nullptr);
    for (int f = 0; f < 50 * 120; ++f) {
        frame();
        const glm::vec3 p = at("Horse2");
        ASSERT_TRUE(paddock->contains(p)) << "left the paddock at frame " << f << ": " << p.x << " " << p.z;
        furthest = std::max(furthest, glm::distance(p, start));
        grazed = grazed || wanderer.grazing();
        ASSERT_NEAR(p.y, kGround, 0.05f) << "on the ground, within the ray cast's precision";
    }
    EXPECT_GT(furthest, 2.0f) << "it walks about";
    EXPECT_TRUE(grazed);
    // Left outside (a rider got off there), it walks back in and keeps inside from then on.
    place("Horse2", {0, 0, 42});
    bool inside = false;
    for (int f = 0; f < 50 * 120; ++f) {
        frame();
        const bool now = paddock->contains(at("Horse2"));
        ASSERT_FALSE(inside && !now) << "left the paddock again at frame " << f;
        inside = now;
    }
    EXPECT_TRUE(inside);
    // The horse without a paddock stands where it was put.
    EXPECT_LT(glm::distance(at("Horse"), glm::vec3(0, kGround, 0)), 0.05f);
}

}  // namespace
}  // namespace game::testing
