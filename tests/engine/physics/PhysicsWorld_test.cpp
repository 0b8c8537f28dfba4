/*
 * Exercises PhysicsWorld through its public calls: which trigger events a step reports, how bodies
 * carry colliders, and which handles and values are refused. Most trigger rules live in a table of
 * cases; `run` plays a case in a fresh Scene, applying its changes between steps, and turns the
 * events into a string such as "E|S|X" to compare with the expected one. Exits can also come back
 * straight from removing or disabling a collider, so Scene collects those and `run` puts them
 * ahead of the next step's own events. The tests after the table check event contents, ordering,
 * movement, slot reuse and the coordinate limit.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

using Kind = TriggerEvent::Kind;

// An unrotated, unscaled pose. The rotation is written w first, so {1, 0, 0, 0} is the identity
// quaternion.
Pose at(float x, float y = 0.f, float z = 0.f) {
    return Pose{{x, y, z}, {1.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
}

char letter(Kind k) {
    // Whatever is neither Enter nor Stay comes out as 'X', so a further kind of event would read
    // as an exit here.
    return k == Kind::Enter ? 'E' : k == Kind::Stay ? 'S' : 'X';
}

// Letters of one step's events ("." for none), e.g. "EX" for an enter and an exit.
std::string letters(const std::vector<TriggerEvent>& events) {
    std::string s;
    for (const TriggerEvent& e : events) s += letter(e.kind);
    return s.empty() ? "." : s;
}

// The usual cast of a trigger case: a trigger, a second collider, and the body it may ride on.
struct Scene {
    PhysicsWorld world;
    ColliderId trigger;
    ColliderId other;
    BodyId body;

    // The pose is in world space even when the collider rides on a body; the world works out the
    // offset from where the body stands. An empty `on` leaves the collider static.
    ColliderId addBox(glm::vec3 size, Pose pose, bool isTrigger, BodyId on = {}) {
        ColliderDesc d;
        d.shape = ColliderShape::box(size);
        d.isTrigger = isTrigger;
        d.body = on;
        return world.add(d, pose);
    }
    ColliderId addBall(Pose pose, BodyId on, bool isTrigger = false) {
        ColliderDesc d;
        d.shape = ColliderShape::sphere(0.5f);
        d.isTrigger = isTrigger;
        d.body = on;
        return world.add(d, pose);
    }
    // Exits handed back by remove and disable since the last step.
    std::vector<TriggerEvent> handedBack;
    // The exits must be caught here because later steps do not repeat them. A case that called
    // world.remove directly would lose its 'X' from the trace.
    void remove(ColliderId id) {
        for (const TriggerEvent& e : world.remove(id)) handedBack.push_back(e);
    }
    // Handles both directions: disabling a collider inside a pair hands back its exit, while
    // re-enabling shows up as an enter in the following step.
    void setEnabled(ColliderId id, bool enabled) {
        for (const TriggerEvent& e : world.setEnabled(id, enabled)) handedBack.push_back(e);
    }
    // A unit-radius ball on a body at `pose` moving with `velocity`.
    void ballOnBody(Pose pose, glm::vec3 velocity, bool kinematic = false) {
        // The body has to exist before the ball, which takes its id. Both get the same pose, so
        // the ball's centre stays on the body's origin.
        body = world.addBody({kinematic, velocity}, pose);
        other = addBall(pose, body);
    }
};

struct TriggerCase {
    const char* name;
    // Runs once on an empty scene, before the first step.
    std::function<void(Scene&)> setup;
    // Called before step n (counted from 0).
    std::function<void(Scene&, int)> beforeStep;
    // Has to match the number of groups in `expected`: a trace of 4 steps has 4 groups and 3 bars.
    int steps;
    // Per step, the letters of that step's events, joined by '|'; exits handed back by remove and
    // disable before a step come first in its letters.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TriggerCase. Without it a failing case would be printed as raw bytes instead of by name.
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case gets its own Scene, so ids, bodies and overlaps from one case cannot leak into
// another.
std::string run(const TriggerCase& c) {
    Scene scene;
    c.setup(scene);
    std::string trace;
    for (int n = 0; n < c.steps; ++n) {
        // Cases that change nothing between steps pass nullptr, which makes an empty
        // std::function; calling that would throw.
        if (c.beforeStep) c.beforeStep(scene, n);
        if (n) trace += '|';
        std::vector<TriggerEvent> events = std::move(scene.handedBack);
        // A moved-from vector is valid but its contents are unspecified, so it is cleared before
        // the next step's exits are gathered in it.
        scene.handedBack.clear();
        const std::vector<TriggerEvent>& stepped = scene.world.step();
        // Handed-back exits go first because they happened before the step. That order is what
        // makes disabling and re-enabling in one gap read "XE".
        events.insert(events.end(), stepped.begin(), stepped.end());
        trace += letters(events);
    }
    return trace;
}

// A 2-unit trigger cube at the origin; balls have radius 0.5, so they overlap it while their
// centre is within 1.5 of the origin along an axis. 50 units/s is 1 unit per 0.02 s step.
const std::vector<TriggerCase> kTriggerCases = {
    {"resting inside gives enter then stays",
     [](Scene& s) {
         // The ball spans x from 0 to 1, wholly within the cube. The pair is new in the first step
         // only, hence one enter and then stays.
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0.5f), {0, 0, 0});
     },
     nullptr, 4, "E|S|S|S"},
    {"crossing slowly gives enter, stays while inside, exit",
     [](Scene& s) {
         // Contact needs the centre within 1.5: -2 is still outside, -1 enters, 0 and 1 stay, 2
         // exits, and 3 has nothing left to report.
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(-3), {50, 0, 0});  // centre at -2, -1, 0, 1, 2, 3 after each step
     },
     nullptr, 6, ".|E|S|S|X|."},
    {"fast body through a thin trigger in one step gives enter and exit in that step",
     [](Scene& s) {
         // The trigger is 0.05 thick and the ball touches it neither at z = -2 nor at z = 2.
         // Testing overlap at the end of the step alone would miss it, so the path between has to
         // be covered too.
         s.trigger = s.addBox({2, 2, 0.05f}, at(0), true);
         s.ballOnBody(at(0, 0, -2), {0, 0, 200});  // 4 units a step: z = 2, then 6
     },
     nullptr, 3, "EX|.|."},
    {"fast body passing beside a thin trigger gives nothing",
     [](Scene& s) {
         // At x = 1.6 the ball reaches in to x = 1.1 while the trigger ends at 1, so the path
         // misses by 0.1.
         s.trigger = s.addBox({2, 2, 0.05f}, at(0), true);
         s.ballOnBody(at(1.6f, 0, -2), {0, 0, 200});
     },
     nullptr, 2, ".|."},
    {"fast trigger and fast body passing each other within one step give enter and exit",
     [](Scene& s) {
         // The trigger goes from z = 1.5 to -1.5 as the ball goes the other way, 3 units each.
         // They are apart before and after the step, so the motion of both has to count.
         const BodyId carrier = s.world.addBody({false, {0, 0, -150}}, at(0, 0, 1.5f));
         s.trigger = s.addBox({2, 2, 0.05f}, at(0, 0, 1.5f), true, carrier);
         s.ballOnBody(at(0, 0, -1.5f), {0, 0, 150});  // they swap places: 6 units relative
     },
     nullptr, 2, "EX|."},
    {"body removed while inside: exit in the next step, then nothing",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // Only the collider goes; its body stays in the world. The exit comes back from this call
         // and is put in the third group.
         if (n == 2) s.remove(s.other);
     },
     4, "E|S|X|."},
    {"trigger removed while a body is inside: exit in the next step",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // The same holds from the other side: removing the trigger itself also hands back the
         // exit of the pair.
         if (n == 1) s.remove(s.trigger);
     },
     3, "E|X|."},
    {"disabled while inside: exit; re-enabled inside: fresh enter",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // The disabled ball still lies inside the cube, yet the step after the exit is silent.
         // Once enabled again at n = 4 the pair starts over with an enter, not a stay.
         if (n == 2) s.setEnabled(s.other, false);
         if (n == 4) s.setEnabled(s.other, true);
     },
     6, "E|S|X|.|E|S"},
    {"disabled and re-enabled between two steps: exit, then enter, in one step",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         if (n == 2) {
             // No step runs between these two calls. The exit comes from the first of them, and
             // the following step then finds the pair as new, giving "XE" rather than an unbroken
             // stay.
             s.setEnabled(s.trigger, false);
             s.setEnabled(s.trigger, true);
         }
     },
     4, "E|S|XE|S"},
    {"trigger and collider without any rigid body raise nothing",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         // Without a body on either side both are static, and such a pair does not count however
         // much it overlaps.
         s.other = s.addBall(at(0), {});
     },
     nullptr, 3, ".|.|."},
    {"trigger against trigger with a rigid body on one raises events",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.body = s.world.addBody({}, at(0));
         // Both colliders are triggers here, yet the trace has a single letter per step: the pair
         // is reported once, not once for each trigger in it.
         s.other = s.addBall(at(0), s.body, true);
     },
     nullptr, 2, "E|S"},
    {"two solids raise nothing",
     [](Scene& s) {
         // Despite the field's name this box is solid. The ball overlaps it and has a body, so the
         // lack of a trigger is the one thing that keeps the trace silent.
         s.trigger = s.addBox({2, 2, 2}, at(0), false);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     nullptr, 2, ".|."},
    {"kinematic body teleported past a trigger sees nothing of what lies between",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(-3), {50, 0, 0}, true);  // kinematic: its velocity does not move it
     },
     [](Scene& s, int n) {
         // The jump from -3 to 3 leads straight across the cube. Setting a pose is no movement
         // through space, unlike the fast body above whose velocity carries it through.
         if (n == 1) s.world.setPose(s.body, at(3));
     },
     3, ".|.|."},
    {"kinematic body teleported into a trigger and out again",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(-3), {0, 0, 0}, true);
     },
     [](Scene& s, int n) {
         // The exit at n = 3 comes from the step itself, since setPose is called on the world
         // directly and nothing is gathered from it.
         if (n == 1) s.world.setPose(s.body, at(0));
         if (n == 3) s.world.setPose(s.body, at(3));
     },
     4, ".|E|S|X"},
    {"static trigger moved onto a resting body and away again",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0, 5), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // Nothing here has a velocity, so the step must notice that a static trigger was moved by
         // hand. At y = 0.5 the cube spans -0.5 to 1.5 and covers the ball's centre.
         if (n == 1) s.world.setPose(s.trigger, at(0, 0.5f));
         if (n == 3) s.world.setPose(s.trigger, at(0, 5));
     },
     4, ".|E|S|X"},
    {"collider riding on a body through a trigger (a child of the body)",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         // The body passes 10 above the trigger, so the events come from the lower ball alone. Its
         // centre takes the same path as in the slow crossing, with the same trace.
         s.body = s.world.addBody({false, {50, 0, 0}}, at(-3, 10));
         s.addBall(at(-3, 10), s.body);        // the body's own collider, far above
         s.other = s.addBall(at(-3), s.body);  // its child, 10 below, crosses the trigger
     },
     nullptr, 6, ".|E|S|S|X|."},
    {"a trigger and a collider on the same body raise nothing",
     [](Scene& s) {
         s.body = s.world.addBody({false, {10, 0, 0}}, at(0));
         // The two overlap all the time and their body is moving, but colliders of one body do not
         // form a pair.
         s.trigger = s.addBox({2, 2, 2}, at(0), true, s.body);
         s.other = s.addBall(at(0), s.body);
     },
     nullptr, 2, ".|."},
    {"body removed under its collider inside a static trigger: the pair stops counting",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // The ball stays in the world as a static collider, and two static colliders raise
         // nothing. This exit comes from the step, as Scene gathers nothing from removeBody.
         if (n == 2) s.world.removeBody(s.body);
     },
     4, "E|S|X|."},
    {"trigger turned solid while a body is inside: exit; turned back: enter",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.ballOnBody(at(0), {0, 0, 0});
     },
     [](Scene& s, int n) {
         // The overlap itself does not change: the exit and the later enter come purely from the
         // flag, both reported by the step.
         if (n == 1) s.world.setTrigger(s.trigger, false);
         if (n == 3) s.world.setTrigger(s.trigger, true);
     },
     4, "E|X|.|E"},
    {"static collider put onto a body inside a static trigger, and taken off again",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         s.other = s.addBall(at(0), {});
         s.body = s.world.addBody({}, at(0));
     },
     [](Scene& s, int n) {
         // The ball does not move either. Being given a body makes the pair count, and passing an
         // empty id at n = 3 makes it static again, which ends the pair.
         if (n == 1) s.world.setBody(s.other, s.body);
         if (n == 3) s.world.setBody(s.other, {});
     },
     4, ".|E|S|X"},
    {"static trigger moved, then a body teleported to where it now stands: enter there",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0, 5), true);
         s.ballOnBody(at(-3), {0, 0, 0}, true);
     },
     [](Scene& s, int n) {
         // The ball stays away at x = -3 for two steps after the trigger has moved. The enter at n
         // = 3 therefore depends on the trigger being found at its new place, not where it was
         // added.
         if (n == 1) s.world.setPose(s.trigger, at(0));
         if (n == 3) s.world.setPose(s.body, at(0));
     },
     5, ".|.|.|E|S"},
    {"solid turned trigger, then a body teleported into it: enter",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), false);
         s.ballOnBody(at(-3), {0, 0, 0}, true);
     },
     [](Scene& s, int n) {
         // The box changes kind with nothing near it. Two quiet steps pass before the ball
         // arrives, so the change must last beyond the step that follows it.
         if (n == 1) s.world.setTrigger(s.trigger, true);
         if (n == 3) s.world.setPose(s.body, at(0));
     },
     4, ".|.|.|E"},
    {"trigger disabled or removed, then a body teleported to where it stood: nothing",
     [](Scene& s) {
         s.trigger = s.addBox({2, 2, 2}, at(0), true);
         // This second trigger stays enabled and out of the ball's reach, so the world still holds
         // a live trigger while the first is disabled and then removed.
         s.addBox({2, 2, 2}, at(10), true);
         s.ballOnBody(at(-3), {0, 0, 0}, true);
     },
     [](Scene& s, int n) {
         if (n == 1) s.setEnabled(s.trigger, false);
         if (n == 2) s.world.setPose(s.body, at(0));
         // The trigger is already disabled, so it has no open pair and its removal hands back no
         // exit.
         if (n == 3) s.remove(s.trigger);
         if (n == 4) s.world.setPose(s.body, at(0, 0.5f));
     },
     5, ".|.|.|.|."},
    {"trigger grown around a resting body: enter",
     [](Scene& s) {
         // The ball spans x from 1.5 to 2.5. The cube reaches 0.5 at first, and 2 once its size is
         // 4, so growing it is enough to cause the enter.
         s.trigger = s.addBox({1, 1, 1}, at(0), true);
         s.ballOnBody(at(2), {0, 0, 0});
     },
     [](Scene& s, int n) {
         if (n == 1) s.world.setShape(s.trigger, ColliderShape::box({4, 4, 4}));
     },
     2, ".|E"},
};

class TriggerEvents : public testing::TestWithParam<TriggerCase> {};

// Compares whole traces, so a failure shows every step of the case at once rather than the first
// wrong event.
TEST_P(TriggerEvents, StepTrace) {
    EXPECT_EQ(run(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, TriggerEvents, testing::ValuesIn(kTriggerCases),
                         [](const testing::TestParamInfo<TriggerCase>& info) {
                             std::string name;
                             // GoogleTest allows no spaces or punctuation in a test name, so those
                             // are dropped. Names must stay unique after that: two cases differing
                             // only in punctuation would clash. The cast matters because
                             // std::isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The solid is added before the trigger and the two carry different user values, so mixing up the
// sides of the event would show.
TEST(PhysicsWorldTriggers, EventsNameTheTriggerAndCarryTheOwnersValues) {
    PhysicsWorld world;
    const BodyId body = world.addBody({}, at(0));
    ColliderDesc solid;
    solid.shape = ColliderShape::sphere(0.5f);
    solid.body = body;
    solid.user = 7;
    const ColliderId ball = world.add(solid, at(0));
    ColliderDesc trigger;
    trigger.shape = ColliderShape::box({2, 2, 2});
    trigger.isTrigger = true;
    trigger.user = 42;
    const ColliderId zone = world.add(trigger, at(0));

    const auto& events = world.step();
    // ASSERT rather than EXPECT, since the lines below index into the vector and must not run if
    // it is empty.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Enter);
    EXPECT_EQ(events[0].trigger, zone);
    EXPECT_EQ(events[0].other, ball);
    EXPECT_EQ(events[0].triggerUser, 42u);
    EXPECT_EQ(events[0].otherUser, 7u);

    // Removal hands back the exit, naming both and their values; no step repeats it.
    const std::vector<TriggerEvent> exits = world.remove(ball);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].kind, Kind::Exit);
    EXPECT_EQ(exits[0].trigger, zone);
    EXPECT_EQ(exits[0].other, ball);
    EXPECT_EQ(exits[0].triggerUser, 42u);
    EXPECT_EQ(exits[0].otherUser, 7u);
    EXPECT_FALSE(world.contains(ball));
    EXPECT_TRUE(world.step().empty());
}

// Exits before enters before stays, each sorted by trigger then other: one body leaves trigger
// A while entering trigger B, and a resting body stays in C.
TEST(PhysicsWorldTriggers, EventOrderIsDeterministic) {
    Scene s;
    // C is added first of the three triggers, yet its stay must come last: the kind of event
    // outranks the order of ids.
    const ColliderId c = s.addBox({2, 2, 2}, at(0, 20), true);
    const ColliderId a = s.addBox({2, 2, 2}, at(0), true);
    const ColliderId b = s.addBox({2, 2, 2}, at(3), true);
    const BodyId resting = s.world.addBody({}, at(0, 20));
    const ColliderId still = s.addBall(at(0, 20), resting);
    s.ballOnBody(at(0), {150, 0, 0});  // 3 units a step: from A into B
    // Held still for one step so that the ball enters A, and the resting ball enters C, before the
    // step under test. With the velocity back, 150 × 0.02 = 3 units take it from A's centre to
    // B's.
    s.world.setVelocity(s.body, {0, 0, 0});
    s.world.step();
    s.world.setVelocity(s.body, {150, 0, 0});

    const auto& events = s.world.step();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Exit);
    EXPECT_EQ(events[0].trigger, a);
    EXPECT_EQ(events[1].kind, Kind::Enter);
    EXPECT_EQ(events[1].trigger, b);
    EXPECT_EQ(events[2].kind, Kind::Stay);
    EXPECT_EQ(events[2].trigger, c);
    EXPECT_EQ(events[2].other, still);

    // With two pairs of the same kind, the lower trigger id comes first.
    Scene t;
    const ColliderId first = t.addBox({2, 2, 2}, at(0), true);
    // The second cube spans x from -0.5 to 1.5, so the ball at 0.2 is inside both and the step has
    // two enters to order.
    const ColliderId second = t.addBox({2, 2, 2}, at(0.5f), true);
    t.ballOnBody(at(0.2f), {0, 0, 0});
    const auto& enters = t.world.step();
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_LT(first, second);
    EXPECT_EQ(enters[0].trigger, first);
    EXPECT_EQ(enters[1].trigger, second);
}

// Zones lie 3 apart and overlap the ball within 1 of their centres, while it moves 2 a step. After
// 100 steps it is at -2 + 200 = 198, the centre of zone 66. The zones beyond must stay silent.
TEST(PhysicsWorldTriggers, ManyStaticTriggersOnlyThoseCrossedReport) {
    Scene s;
    std::vector<ColliderId> zones;
    for (int i = 0; i < 200; ++i) zones.push_back(s.addBox({1, 1, 1}, at(i * 3.f, 0, 10), true));
    s.ballOnBody(at(-2, 0, 10), {100, 0, 0});  // 2 units a step along the row
    int enters = 0, exits = 0;
    for (int n = 0; n < 100; ++n) {
        for (const TriggerEvent& e : s.world.step()) {
            // The comparison adds 0 or 1, so an enter and an exit reported by the same step are
            // both counted.
            enters += e.kind == Kind::Enter;
            exits += e.kind == Kind::Exit;
        }
    }
    // The ball ends at x = 198, having passed zones 0 to 65 and being inside zone 66.
    EXPECT_EQ(enters, 67);
    EXPECT_EQ(exits, 66);
}

// --- bodies ------------------------------------------------------------------------------------

TEST(PhysicsWorldBodies, VelocityMovesBodyAndItsCollidersButNotKinematicOnes) {
    PhysicsWorld world;
    const BodyId moving = world.addBody({false, {1, 0, -2}}, at(0));
    const BodyId held = world.addBody({true, {5, 0, 0}}, at(0));
    ColliderDesc d;
    d.shape = ColliderShape::sphere(0.5f);
    d.body = moving;
    const ColliderId child = world.add(d, at(0, 2));
    // 50 steps of 0.02 s make one second, so the moving body covers exactly its velocity. The
    // tolerance below allows for rounding added up over the steps.
    for (int i = 0; i < 50; ++i) world.step();

    EXPECT_NEAR(world.pose(moving).position.x, 1.f, 1e-4f);
    EXPECT_NEAR(world.pose(moving).position.z, -2.f, 1e-4f);
    EXPECT_NEAR(world.pose(child).position.x, 1.f, 1e-4f);
    EXPECT_NEAR(world.pose(child).position.y, 2.f, 1e-4f);
    // Compared exactly because a kinematic body is not moved at all; its velocity is still kept
    // and can be read back.
    EXPECT_EQ(world.pose(held).position, glm::vec3(0.f));
    EXPECT_EQ(world.velocity(held), glm::vec3(5, 0, 0));
}

// The child's offset (0, 0, 2) turns with the body to (2, 0, 0), which puts it at x = 10 + 2 = 12.
// No step runs before the checks, so both its pose and what a ray hits must follow setPose at
// once.
TEST(PhysicsWorldBodies, TeleportingABodyCarriesItsCollidersWithTheirOffsets) {
    PhysicsWorld world;
    const BodyId body = world.addBody({}, at(1));
    ColliderDesc d;
    d.shape = ColliderShape::box({1, 1, 1});
    d.body = body;
    const ColliderId child = world.add(d, at(1, 0, 2));  // 2 ahead along z

    Pose turned = at(10);
    turned.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));  // z turns to x
    world.setPose(body, turned);
    EXPECT_NEAR(world.pose(child).position.x, 12.f, 1e-5f);
    EXPECT_NEAR(world.pose(child).position.z, 0.f, 1e-5f);
    ASSERT_TRUE(world.raycast({20, 0, 0}, {-1, 0, 0}, 100));
    EXPECT_EQ(world.raycast({20, 0, 0}, {-1, 0, 0}, 100)->collider, child);
}

TEST(PhysicsWorldBodies, ABodyInTheSlotOfOneRemovedMidMoveStaysWhereItIsPut) {
    // A level's player walks through a door: its move is asked for, and the level goes before a
    // step makes it. The next level's body that takes the slot, and the trigger riding on it,
    // stand where they are put.
    PhysicsWorld world;
    const BodyId walker = world.addBody({true, {}}, at(0));
    // The target waits for the next step. Removing the body before that step must drop the target
    // along with it, or the next body in the slot would be taken to z = -6.
    world.moveTo(walker, at(0, 0, -6));
    world.removeBody(walker);

    const BodyId car = world.addBody({true, {}}, at(470, 20, 257));
    ASSERT_EQ(car.index, walker.index) << "the test needs the slot reused";
    EXPECT_FALSE(world.moveTarget(car).has_value());
    ColliderDesc d;
    d.shape = ColliderShape::box({4, 2.4f, 6});
    d.isTrigger = true;
    d.body = car;
    const ColliderId boarding = world.add(d, at(470, 21.3f, 257));
    ColliderDesc p;
    p.shape = ColliderShape::sphere(0.4f);
    // The player has no body, so the pair counts through the car's. Its centre lies on the
    // trigger's side face at x = 470 + 2, well within reach, provided the car stays where it was
    // put.
    const ColliderId player = world.add(p, at(472, 21, 257));
    const std::vector<TriggerEvent> events = world.step();

    EXPECT_EQ(world.pose(car).position, glm::vec3(470, 20, 257));
    EXPECT_EQ(world.pose(boarding).position, glm::vec3(470, 21.3f, 257));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Enter);
    EXPECT_EQ(events[0].trigger, boarding);
    EXPECT_EQ(events[0].other, player);
}

// --- bad input ---------------------------------------------------------------------------------

TEST(PhysicsWorldErrors, StaleAndForeignHandlesAreRefused) {
    PhysicsWorld world;
    ColliderDesc d;
    const ColliderId gone = world.add(d, at(0));
    world.remove(gone);
    const ColliderId reused = world.add(d, at(0));
    EXPECT_EQ(reused.index, gone.index);  // the slot is reused, the handle is not
    EXPECT_THROW(world.setPose(gone, at(1)), std::invalid_argument);
    EXPECT_THROW(world.remove(gone), std::invalid_argument);
    EXPECT_THROW(world.pose(ColliderId{}), std::invalid_argument);
    EXPECT_THROW(world.setVelocity(BodyId{3, 1}, {1, 0, 0}), std::invalid_argument);
    d.body = BodyId{0, 1};
    EXPECT_THROW(world.add(d, at(0)), std::invalid_argument);
    // The refused setPose used a handle with this collider's slot index, so the check makes sure
    // the new occupant was not moved in its place.
    EXPECT_EQ(world.pose(reused).position, glm::vec3(0.f));
    EXPECT_EQ(world.colliderCount(), 1u);
}

TEST(PhysicsWorldErrors, BadValuesAreRefusedAndChangeNothing) {
    PhysicsWorld world;
    const float nan = std::nanf("");
    struct Bad {
        const char* what;
        ColliderShape shape;
        Pose pose;
        int layer;
    };
    // Each row spoils one part and keeps the others valid, so a throw points at that part. The
    // shapes are built outside the EXPECT_THROW, which means the refusal has to come from the
    // world and not from the shape functions.
    const Bad cases[] = {
        {"negative box size", ColliderShape::box({1, -1, 1}), at(0), 0},
        {"negative radius", ColliderShape::sphere(-0.1f), at(0), 0},
        {"capsule axis 3", ColliderShape::capsule(0.5f, 2, 3), at(0), 0},
        {"nan height", ColliderShape::capsule(0.5f, nan), at(0), 0},
        {"nan position", ColliderShape::box({1, 1, 1}), at(nan), 0},
        {"zero rotation", ColliderShape::box({1, 1, 1}), Pose{{0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1}}, 0},
        {"layer 32", ColliderShape::box({1, 1, 1}), at(0), 32},
        // Past the limits: Bullet's broad phase corrupts memory on bounds like these.
        {"infinite position", ColliderShape::box({1, 1, 1}), at(0, -std::numeric_limits<float>::infinity()),
         0},
        {"huge position", ColliderShape::box({1, 1, 1}), at(3e38f), 0},
        {"position past the limit", ColliderShape::box({1, 1, 1}), at(0, 0, 1.5e6f), 0},
        {"bounds past the limit", ColliderShape::box({1, 1, 1}), at(PhysicsWorld::kMaxCoordinate), 0},
        {"huge box", ColliderShape::box({3e38f, 1, 1}), at(0), 0},
        {"huge sphere", ColliderShape::sphere(3e38f), at(0), 0},
        {"huge capsule", ColliderShape::capsule(0.5f, 3e38f), at(0), 0},
        {"huge center", ColliderShape::box({1, 1, 1}, {0, 3e38f, 0}), at(0), 0},
        {"huge scale", ColliderShape::box({1, 1, 1}), Pose{{0, 0, 0}, {1, 0, 0, 0}, {1, 3e38f, 1}}, 0},
        {"scale past the limit", ColliderShape::sphere(0.5f), Pose{{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 4e6f}}, 0},
        {"nan rotation", ColliderShape::box({1, 1, 1}), Pose{{0, 0, 0}, {nan, 0, 0, 1}, {1, 1, 1}}, 0},
        {"huge rotation", ColliderShape::box({1, 1, 1}), Pose{{0, 0, 0}, {3e38f, 3e38f, 0, 0}, {1, 1, 1}}, 0},
    };
    for (const Bad& bad : cases) {
        ColliderDesc d;
        d.shape = bad.shape;
        d.layer = bad.layer;
        EXPECT_THROW(world.add(d, bad.pose), std::invalid_argument) << bad.what;
    }
    // A refused add must leave no half-made collider behind.
    EXPECT_EQ(world.colliderCount(), 0u);

    const ColliderId ok = world.add(ColliderDesc{}, at(0));
    EXPECT_THROW(world.setShape(ok, ColliderShape::sphere(nan)), std::invalid_argument);
    EXPECT_EQ(world.desc(ok).shape.kind, ColliderShape::Kind::Box);
    // The same values as later changes: refused, the collider stays where and as it was.
    for (const Bad& bad : cases) {
        // The layer row has a valid shape and pose, and neither call below takes a layer, so
        // nothing would throw.
        if (bad.layer != 0) continue;
        EXPECT_THROW(
            {
                world.setShape(ok, bad.shape);
                world.setPose(ok, bad.pose);
            },
            std::invalid_argument)
            << bad.what;
        EXPECT_EQ(world.pose(ok).position, glm::vec3(0.f)) << bad.what;
        // In rows with a bad pose the shape is valid, so setShape goes through before setPose
        // throws. A new row of that sort needs a shape whose size reads 1, or this check fails.
        EXPECT_EQ(world.desc(ok).shape.size, glm::vec3(1.f)) << bad.what;
    }
    // Within the limit is taken, up to the edge.
    EXPECT_NO_THROW(world.setPose(ok, at(PhysicsWorld::kMaxCoordinate - 1)));
    EXPECT_THROW(world.step(-0.02f), std::invalid_argument);
    EXPECT_THROW(world.step(nan), std::invalid_argument);
}

// A body may not carry a collider past the limit: teleported there with its colliders, or moved
// there by its velocity, it stays where it was, and the step names it as held.
TEST(PhysicsWorldErrors, BodiesStayWithinTheLimit) {
    PhysicsWorld world;
    // Starts at 999996. The first step reaches 999998, where the ball ends at 999998.5; the second
    // would put its edge at 1000000.5. Floats are 0.0625 apart at this size, so whole units are
    // exact and can be compared with EXPECT_EQ.
    const float edge = PhysicsWorld::kMaxCoordinate - 4;
    const BodyId body = world.addBody({false, {100, 0, 0}}, at(edge));  // 2 units a step
    ColliderDesc d;
    d.shape = ColliderShape::sphere(0.5f);
    d.body = body;
    const ColliderId ball = world.add(d, at(edge, 5));

    world.step();
    EXPECT_TRUE(world.held().empty());
    EXPECT_EQ(world.pose(body).position.x, edge + 2);
    world.step();  // would put the ball's bounds past the edge
    ASSERT_EQ(world.held().size(), 1u);
    EXPECT_EQ(world.held()[0], body);
    // Body and ball are held together, so the offset between them is kept.
    EXPECT_EQ(world.pose(body).position.x, edge + 2);
    EXPECT_EQ(world.pose(ball).position.x, edge + 2);

    // The speed itself is accepted; it is the place it would lead to, about 6e36 away, that the
    // step refuses.
    world.setVelocity(body, {3e38f, 0, 0});
    world.step();
    EXPECT_EQ(world.held().size(), 1u);
    EXPECT_EQ(world.pose(body).position.x, edge + 2);

    // The body itself fits at y 1e6, but its collider 5 above would not.
    EXPECT_THROW(world.setPose(body, at(0, PhysicsWorld::kMaxCoordinate)), std::invalid_argument);
    // The teleport is refused as a whole: the ball is where it was, and the body did not move
    // ahead without it.
    EXPECT_EQ(world.pose(ball).position.y, 5.f);
    // Being held does not last. Moving away from the edge works at once, by 50 × 0.02 = 1 unit,
    // and the list of held bodies covers the latest step alone.
    world.setVelocity(body, {-50, 0, 0});
    world.step();
    EXPECT_TRUE(world.held().empty());
    EXPECT_EQ(world.pose(body).position.x, edge + 1);
}

}  // namespace
}  // namespace engine
