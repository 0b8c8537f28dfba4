// A camera kept out of what stands between its pivot and itself: in front of a wall at once, back
// out by easing when the way clears, never past a wall that comes closer meanwhile, still while
// time stands, and looking through what it is told to ignore.

#include "engine/physics/CameraSweep.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr glm::vec3 kPivot{0, 1.5f, 0};
constexpr glm::vec3 kWanted{0, 1.5f, -3};
constexpr float kRadius = 0.25f;

class CameraSweepTest : public tests::EngineFixture {
  protected:
    // A wall across the arm whose near face lies `face` behind the pivot.
    engine::SceneObject& wall(float face, int layer = 0, bool trigger = false, bool onABody = false) {
        engine::SceneObject& o = world().createObject("Wall");
        o.setLayer(layer);
        o.transform().setPosition({0, 1.5f, -face - 0.25f});
        o.setActive(false);
        if (onABody) o.addComponent<engine::Rigidbody>().isKinematic = true;
        auto& c = o.addComponent<engine::Collider>();
        c.size = {4, 4, 0.5f};
        c.isTrigger = trigger;
        o.setActive(true);
        return o;
    }
    glm::vec3 place(float dt = kFrame, glm::vec3 wanted = kWanted,
                    engine::LayerMask mask = {engine::kAllLayers},
                    std::span<const engine::BodyId> ignore = {}) {
        return sweep.place(engine().physics(), kPivot, wanted, kRadius, mask, ignore, dt);
    }
    static float reach(glm::vec3 at) { return glm::distance(at, kPivot); }

    engine::CameraSweep sweep;
};

TEST_F(CameraSweepTest, ComesForwardAtOnceAndEasesBackOutWhenTheWayClears) {
    EXPECT_EQ(place(), kWanted);
    EXPECT_FALSE(sweep.held());

    engine::SceneObject& w = wall(1.75f);
    const glm::vec3 held = place();
    EXPECT_NEAR(reach(held), 1.5f, 1e-3f) << "the sphere's radius short of the face";
    EXPECT_NEAR(held.x, 0, 1e-6f);
    EXPECT_NEAR(held.y, 1.5f, 1e-6f);
    EXPECT_TRUE(sweep.held());
    EXPECT_NEAR(sweep.pull(), 1.5f, 1e-3f);

    w.getComponent<engine::Collider>()->setEnabled(false);
    float last = reach(held);
    const float first = reach(place());
    EXPECT_GT(first, last);
    EXPECT_LT(first, 1.6f) << "no jump back out";
    last = first;
    for (int i = 0; i < 30; ++i) {
        const float now = reach(place());
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_LT(last, 3.0f) << "half a second is not all the way";
    for (int i = 0; i < 120; ++i) place();
    EXPECT_FALSE(sweep.held());
    // Clear again, it follows its arm as it is, however it changes.
    EXPECT_EQ(place(kFrame, {0, 1.5f, -5}), glm::vec3(0, 1.5f, -5));
}

TEST_F(CameraSweepTest, AWallThatComesCloserWhileItEasesOutBringsItInAtOnce) {
    engine::SceneObject& w = wall(2.25f);
    EXPECT_NEAR(reach(place()), 2.0f, 1e-3f);
    w.transform().setPosition({0, 1.5f, -1.25f});  // its face 1 behind the pivot
    frame(engine::GameTime::kFixedStep);           // the physics world takes the move in its step
    EXPECT_NEAR(reach(place()), 0.75f, 1e-3f);
    w.transform().setPosition({0, 1.5f, -2.25f});
    frame(engine::GameTime::kFixedStep);
    EXPECT_LT(reach(place()), 0.9f) << "eases out, not a jump";
}

TEST_F(CameraSweepTest, WhileTimeStandsItComesForwardButDoesNotEaseOut) {
    engine::SceneObject& w = wall(1.75f);
    EXPECT_NEAR(reach(place(0)), 1.5f, 1e-3f);
    w.getComponent<engine::Collider>()->setEnabled(false);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(reach(place(0)), 1.5f, 1e-6f);
    EXPECT_GT(reach(place()), 1.5f) << "and goes on once time runs";
}

TEST_F(CameraSweepTest, LooksThroughTriggersLayersLeftOutAndIgnoredBodies) {
    struct Case {
        const char* name;
        int layer;
        bool trigger, onABody, ignoreIt;
        engine::LayerMask mask;
        float reach;
    };
    const Case cases[] = {
        {"a wall", 0, false, false, false, {engine::kAllLayers}, 1.5f},
        {"a trigger", 0, true, false, false, {engine::kAllLayers}, 3},
        {"a layer left out", 5, false, false, false, {~(1u << 5)}, 3},
        {"a vehicle's body", 0, false, true, false, {engine::kAllLayers}, 1.5f},
        {"the vehicle ridden", 0, false, true, true, {engine::kAllLayers}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        engine::SceneObject& w = wall(1.75f, c.layer, c.trigger, c.onABody);
        sweep.reset();
        engine::BodyId ignore[1];
        if (c.ignoreIt) ignore[0] = w.getComponent<engine::Rigidbody>()->physicsId();
        EXPECT_NEAR(reach(place(kFrame, kWanted, c.mask, ignore)), c.reach, 1e-3f);
    }
}

}  // namespace
