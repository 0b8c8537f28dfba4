// The physics service in a run: trigger events reach both sides, a collider that goes ends its
// overlaps at once and only once (also from inside a trigger callback), and poses, shapes and
// velocities the physics world cannot take are logged once and kept out, never a crash; a collider
// that comes onto a moving child follows it; a destroyed object's body leaves the physics world and
// the world's lists together, and colliders ride on the nearest body up the tree as bodies come
// and go.

#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

// Writes "label.enter:other" (stay, exit) into the Trace; disables the collider of the object
// named `disableOnEnter` when it hears an enter.
class Listener : public engine::Component {
  public:
    std::string label;
    std::string disableOnEnter;

    static void reflect(engine::TypeBuilder<Listener>& b) {
        b.field("label", &Listener::label).field("disableOnEnter", &Listener::disableOnEnter);
    }
    void onTriggerEnter(engine::Collider& other) override {
        note("enter", other);
        if (disableOnEnter.empty()) return;
        if (engine::SceneObject* o = world().findObject(disableOnEnter))
            o->getComponent<engine::Collider>()->setEnabled(false);
        disableOnEnter.clear();
    }
    void onTriggerStay(engine::Collider& other) override { note("stay", other); }
    void onTriggerExit(engine::Collider& other) override { note("exit", other); }

  private:
    void note(const char* kind, engine::Collider& other) {
        world().services().get<tests::Trace>().add(label + "." + kind + ":" + other.object().name());
    }
};

// Two trigger zones (A at x 0, B at x 1, each 2 wide) and a resting ball on a body between them,
// inside both; the ball's listener may disable a zone as it enters the other.
std::string twoZones(const std::string& ballDisables = "") {
    return R"({ "objects": [
      { "name": "A", "position": [0, 0, 0], "components": [
          { "type": "Collider", "isTrigger": true, "size": [2, 2, 2] },
          { "type": "Listener", "label": "A" } ] },
      { "name": "B", "position": [1, 0, 0], "components": [
          { "type": "Collider", "isTrigger": true, "size": [2, 2, 2] },
          { "type": "Listener", "label": "B" } ] },
      { "name": "Ball", "position": [0.5, 0, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "shape": "sphere", "radius": 0.25 },
          { "type": "Listener", "label": "ball", "disableOnEnter": ")" +
           ballDisables + R"(" } ] } ] })";
}

class PhysicsSystemTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { types.add<Listener>("Listener"); }
    void start(const std::string& json) {
        writeScene("Stage", json);
        ASSERT_TRUE(engine().scenes().loadNow("Stage"));
        trace().take();
    }
    // One frame of exactly one fixed step.
    void step() { frame(engine::GameTime::kFixedStep); }
    engine::SceneObject& object(const char* name) { return *world().findObject(name); }
    engine::Collider& collider(const char* name) { return *object(name).getComponent<engine::Collider>(); }
    engine::PhysicsWorld& physics() { return world().services().get<engine::PhysicsSystem>().physicsWorld(); }
    int logLinesWith(const std::string& text) {
        int n = 0;
        for (const std::string& line : logTexts()) n += line.find(text) != std::string::npos;
        return n;
    }
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsSystemTest, BothSidesHearEnterStayAndADisabledColliderEndsItsOverlapsOnce) {
    start(twoZones());
    step();
    EXPECT_EQ(trace().take(), (Lines{"A.enter:Ball", "ball.enter:A", "B.enter:Ball", "ball.enter:B"}));
    step();
    EXPECT_EQ(trace().take(), (Lines{"A.stay:Ball", "ball.stay:A", "B.stay:Ball", "ball.stay:B"}));

    // The zones hear of the end as the ball's collider goes, and no step repeats it.
    collider("Ball").setEnabled(false);
    EXPECT_EQ(trace().take(), (Lines{"A.exit:Ball", "B.exit:Ball"}));
    step();
    step();
    EXPECT_EQ(trace().take(), Lines{});

    collider("Ball").setEnabled(true);
    step();
    EXPECT_EQ(trace().take(), (Lines{"A.enter:Ball", "ball.enter:A", "B.enter:Ball", "ball.enter:B"}));
}

// The ball enters A and B in one step; as it hears of A it disables B. B's enter, still ahead in
// that step's events, is never handed out, so nobody is owed B's exit either.
TEST_F(PhysicsSystemTest, ColliderDisabledInACallbackBeforeItsEnterWentOutHearsNothing) {
    start(twoZones("B"));
    step();
    EXPECT_EQ(trace().take(), (Lines{"A.enter:Ball", "ball.enter:A"}));
    step();
    EXPECT_EQ(trace().take(), (Lines{"A.stay:Ball", "ball.stay:A"}));
}

// Here the ball disables A, whose enter it has just heard: the ball hears A's exit at once, and
// B's enter, later in the same step, still goes out.
TEST_F(PhysicsSystemTest, ColliderDisabledInACallbackAfterItsEnterEndsTheOverlapAtOnce) {
    start(twoZones("A"));
    step();
    EXPECT_EQ(trace().take(),
              (Lines{"A.enter:Ball", "ball.enter:A", "ball.exit:A", "B.enter:Ball", "ball.enter:B"}));
    step();
    EXPECT_EQ(trace().take(), (Lines{"B.stay:Ball", "ball.stay:B"}));
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct BadPose {
    const char* name;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};

const BadPose kBadPoses[] = {
    {"nan position", {kNan, 0, 0}},
    {"infinite position", {0, -kInf, 0}},
    {"huge position", {0, 0, 3e38f}},
    {"position past the limit", {2e6f, 0, 0}},
    {"nan rotation", {0, 0, 0}, {kNan, 0, 0, 0}},
    {"huge rotation", {0, 0, 0}, {3e38f, 3e38f, 0, 0}},
    {"huge scale", {0, 0, 0}, {1, 0, 0, 0}, {3e38f, 1, 1}},
    {"nan scale", {0, 0, 0}, {1, 0, 0, 0}, {1, kNan, 1}},
};

// A moving body with a collider teleported to a bad pose: logged once, the body stays where it
// was in the physics world, the frames go on, and a good pose later is taken again.
TEST_F(PhysicsSystemTest, BadPosesAreLoggedOnceAndTheBodyKeepsItsLastGoodPose) {
    start(R"({ "objects": [
      { "name": "Zone", "components": [
          { "type": "Collider", "isTrigger": true, "size": [4, 4, 4] },
          { "type": "Listener", "label": "zone" } ] },
      { "name": "Ball", "position": [10, 0, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] } ] })");
    for (const BadPose& bad : kBadPoses) {
        SCOPED_TRACE(bad.name);
        engine::Transform& t = object("Ball").transform();
        const engine::ColliderId id = collider("Ball").physicsId();
        const glm::vec3 before = physics().pose(id).position;
        const int refusedBefore = logLinesWith("physics refused");
        for (int i = 0; i < 3; ++i) {
            t.setPosition(bad.position);
            t.setRotation(bad.rotation);
            t.setLocalScale(bad.scale);
            step();
        }
        EXPECT_EQ(physics().pose(id).position, before);
        EXPECT_EQ(trace().take(), Lines{});
        // Once for each component: the body and its collider.
        EXPECT_LE(logLinesWith("physics refused") - refusedBefore, 2);

        t.setPosition({0, 0, 0});
        t.setRotation({1, 0, 0, 0});
        t.setLocalScale({1, 1, 1});
        step();
        EXPECT_EQ(physics().pose(id).position, glm::vec3(0.f));
        EXPECT_EQ(trace().take(), Lines{"zone.enter:Ball"});
        t.setPosition({10, 0, 0});
        step();
        EXPECT_EQ(trace().take(), Lines{"zone.exit:Ball"});
    }
    // Logged once per component over the whole run, however many bad poses followed.
    EXPECT_EQ(logLinesWith("physics refused Rigidbody on 'Ball'"), 1);
    EXPECT_EQ(logLinesWith("physics refused Collider on 'Ball'"), 1);
}

// A collider the world cannot take at all (its bounds reach past the limit) stays out of it
// without a crash, logged once; moved to where it fits, with a size that fits, it is taken.
TEST_F(PhysicsSystemTest, CollidersWithBoundsPastTheLimitStayOutOfTheWorld) {
    start(R"({ "objects": [
      { "name": "Huge", "components": [
          { "type": "Collider", "isTrigger": true, "size": [3e38, 1, 1] },
          { "type": "Listener", "label": "huge" } ] },
      { "name": "Edge", "position": [999999.5, 0, 0], "components": [
          { "type": "Collider", "isTrigger": true, "size": [2, 2, 2] } ] },
      { "name": "Ball", "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] } ] })");
    EXPECT_FALSE(collider("Huge").physicsId().valid());
    EXPECT_FALSE(collider("Edge").physicsId().valid());
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(trace().take(), Lines{});
    EXPECT_EQ(logLinesWith("physics refused Collider on 'Huge'"), 1);
    EXPECT_EQ(logLinesWith("physics refused Collider on 'Edge'"), 1);

    object("Edge").transform().setPosition({0, 0, 0});
    step();
    EXPECT_TRUE(collider("Edge").physicsId().valid());
}

// A velocity that is not finite is refused; one that would carry the body past the limit leaves
// it where it is. Each is logged once.
TEST_F(PhysicsSystemTest, BadVelocitiesLeaveTheBodyWhereItWas) {
    start(R"({ "objects": [
      { "name": "Ball", "components": [
          { "type": "Rigidbody" },
          { "type": "Collider", "shape": "sphere", "radius": 0.5 } ] } ] })");
    auto& body = *object("Ball").getComponent<engine::Rigidbody>();
    for (glm::vec3 v : {glm::vec3(kNan, 0, 0), glm::vec3(0, kInf, 0), glm::vec3(0, 0, 3e38f)}) {
        body.setVelocity(v);
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(object("Ball").transform().position(), glm::vec3(0.f));
    }
    EXPECT_EQ(logLinesWith("'Ball'"), 1);
    body.setVelocity({50, 0, 0});
    step();
    EXPECT_NEAR(object("Ball").transform().position().x, 1.f, 1e-5f);
}

}  // namespace

// A body's moves between two steps against a thin trigger wall at x 0: a move is swept (it
// cannot pass the wall unseen, however fast), setting the transform is a teleport, and of the two
// in one frame the later decides. The ball carries a child on a body of its own, which moves with it.
TEST_F(PhysicsSystemTest, MovesAreSweptAndSettingTheTransformIsATeleport) {
    enum class Op { Move, MoveTurning, Place };
    struct Call {
        Op op;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;  // between two steps, from x -5
        Lines first, second;      // the wall's events in the next step, and in the one after
    };
    const Lines passed{"wall.enter:Ball", "wall.enter:Tip", "wall.exit:Ball", "wall.exit:Tip"};
    const Lines entered{"wall.enter:Ball", "wall.enter:Tip"};
    const Lines stayed{"wall.stay:Ball", "wall.stay:Tip"};
    const Case cases[] = {
        {"fast move through", {{Op::Move, 5}}, passed, {}},
        {"teleport through", {{Op::Place, 5}}, {}, {}},
        {"move into and stay", {{Op::Move, 0}}, entered, stayed},
        {"move then teleport: the teleport wins", {{Op::Move, 4}, {Op::Place, 5}}, {}, {}},
        {"teleport then move: the move starts there", {{Op::Place, 5}, {Op::Move, 4}}, {}, {}},
        {"teleport short then move through", {{Op::Place, -3}, {Op::Move, 5}}, passed, {}},
        {"two moves sweep from the first start", {{Op::Move, -3}, {Op::Move, 5}}, passed, {}},
        {"move, teleport, move: from the teleport", {{Op::Move, -3}, {Op::Place, 5}, {Op::Move, 4}}, {}, {}},
        {"move and turn at once, through", {{Op::MoveTurning, 5}}, passed, {}},
        {"move and turn, then teleport: the teleport wins", {{Op::MoveTurning, 4}, {Op::Place, 5}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(R"({ "objects": [
          { "name": "Wall", "components": [
              { "type": "Collider", "isTrigger": true, "size": [0.1, 4, 4] },
              { "type": "Listener", "label": "wall" } ] },
          { "name": "Ball", "position": [-5, 0, 0], "components": [
              { "type": "Rigidbody", "isKinematic": true },
              { "type": "Collider", "shape": "sphere", "radius": 0.25 } ],
            "children": [ { "name": "Tip", "position": [0, 1, 0], "components": [
              { "type": "Rigidbody", "isKinematic": true },
              { "type": "Collider", "isTrigger": true, "shape": "sphere", "radius": 0.2 } ] } ] } ] })");
        step();
        trace().take();
        engine::SceneObject& ball = object("Ball");
        for (const Call& call : c.calls) {
            auto* body = ball.getComponent<engine::Rigidbody>();
            if (call.op == Op::Move)
                body->movePosition({call.x, 0, 0});
            else if (call.op == Op::MoveTurning)
                body->move({call.x, 0, 0}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
            else
                ball.transform().setPosition({call.x, 0, 0});
        }
        // Slots are reused from case to case, so the order of the two pairs varies.
        auto sorted = [](Lines lines) {
            std::sort(lines.begin(), lines.end());
            return lines;
        };
        step();
        EXPECT_EQ(sorted(trace().take()), sorted(c.first));
        step();
        EXPECT_EQ(sorted(trace().take()), sorted(c.second));
        EXPECT_EQ(physics().pose(collider("Ball").physicsId()).position, ball.transform().position());
    }
}

// Only objects with a collider or body are synced when they move, so a collider that comes onto a
// child of something already moving must still follow it from then on: the moving part may be the
// child's parent or its grandparent, and the collider may come at once, disabled and then enabled,
// or on an inactive child that is then activated.
TEST_F(PhysicsSystemTest, AColliderThatComesOntoAMovingChildFollowsItsParents) {
    enum class Comes { AtOnce, EnabledLater, ObjectActivatedLater };
    struct Case {
        const char* name;
        const char* mover;
        Comes comes;
    };
    const Case cases[] = {
        {"parent moves, added at once", "Arm", Comes::AtOnce},
        {"grandparent moves, added at once", "Figure", Comes::AtOnce},
        {"parent moves, enabled later", "Arm", Comes::EnabledLater},
        {"grandparent moves, object activated later", "Figure", Comes::ObjectActivatedLater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(R"({ "objects": [
          { "name": "Figure", "children": [
            { "name": "Arm", "position": [0, 1, 0], "children": [
              { "name": "Hand", "position": [0, 0, 1] } ] } ] } ] })");
        engine::Transform& mover = object(c.mover).transform();
        engine::SceneObject& hand = object("Hand");
        // The limbs move every frame before the hand has anything to sync.
        for (int i = 0; i < 3; ++i) {
            mover.setLocalRotation(glm::angleAxis(0.3f * float(i), glm::vec3(0, 1, 0)));
            step();
        }
        if (c.comes == Comes::ObjectActivatedLater) hand.setActive(false);
        auto& added = hand.addComponent<engine::Collider>();
        if (c.comes == Comes::EnabledLater) added.setEnabled(false);
        mover.setLocalRotation(glm::angleAxis(1.2f, glm::vec3(0, 1, 0)));
        step();
        if (c.comes == Comes::EnabledLater) added.setEnabled(true);
        if (c.comes == Comes::ObjectActivatedLater) hand.setActive(true);
        for (float angle : {1.6f, 2.4f}) {
            mover.setLocalRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
            step();
            ASSERT_TRUE(added.physicsId().valid());
            const glm::vec3 synced = physics().pose(added.physicsId()).position;
            const glm::vec3 now = hand.transform().position();
            EXPECT_NEAR(synced.x, now.x, 1e-5f);
            EXPECT_NEAR(synced.y, now.y, 1e-5f);
            EXPECT_NEAR(synced.z, now.z, 1e-5f);
        }
    }
}

namespace {

// A zone that, when something enters it, destroys that object and makes one with a body in its
// place, and notes which objects carry a body then.
class Remover : public engine::Component {
  public:
    std::vector<std::string> bodiesSeen;
    void onTriggerEnter(engine::Collider& other) override {
        world().destroy(other.object());
        engine::SceneObject& made = world().createObject("Made");
        made.transform().setPosition({20, 0, 0});
        made.addComponent<engine::Rigidbody>().isKinematic = true;
        made.addComponent<engine::Collider>();
        for (const engine::Rigidbody* body : world().findAll<engine::Rigidbody>())
            bodiesSeen.push_back(body->object().name());
    }
};

class PhysicsBodiesTest : public PhysicsSystemTest {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { types.add<Remover>("Remover"); }
    std::vector<std::string> bodies() {
        std::vector<std::string> out;
        for (const engine::Rigidbody* body : world().findAll<engine::Rigidbody>())
            out.push_back(body->object().name());
        return out;
    }
    bool solidAt(glm::vec3 at) {
        return world()
            .services()
            .get<engine::PhysicsSystem>()
            .raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, 10, engine::LayerMask{engine::kAllLayers}, false)
            .has_value();
    }
};

TEST_F(PhysicsBodiesTest, ADestroyedObjectsBodyAndItsPlaceInTheListsGoTogether) {
    start(R"({ "objects": [
      { "name": "Zone", "components": [
          { "type": "Collider", "isTrigger": true, "size": [4, 4, 4] }, { "type": "Remover" } ] },
      { "name": "Keeper", "position": [-20, 0, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "Collider" } ] },
      { "name": "Car", "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "Collider" } ] } ] })");
    const engine::BodyId car = object("Car").getComponent<engine::Rigidbody>()->bodyId();
    const engine::ColliderId carCollider = collider("Car").physicsId();
    ASSERT_TRUE(physics().contains(car));
    EXPECT_EQ(bodies(), (Lines{"Keeper", "Car"}));

    step();
    // Inside the callback the car is no longer found and the new object is.
    EXPECT_EQ(object("Zone").getComponent<Remover>()->bodiesSeen, (Lines{"Keeper", "Made"}));
    // At the frame's end the car's body and collider have left the physics world with it.
    EXPECT_FALSE(physics().contains(car));
    EXPECT_FALSE(physics().contains(carCollider));
    EXPECT_FALSE(solidAt({0, 0, 0}));
    EXPECT_EQ(bodies(), (Lines{"Keeper", "Made"}));
    const engine::Rigidbody& made = *object("Made").getComponent<engine::Rigidbody>();
    EXPECT_TRUE(physics().contains(made.bodyId()));
    EXPECT_EQ(physics().desc(collider("Made").physicsId()).body, made.bodyId());
    EXPECT_TRUE(solidAt({20, 0, 0}));
    EXPECT_TRUE(solidAt({-20, 0, 0}));
}

// A cart's body carries a seat with a body of its own, whose cushion rides on the seat's body.
TEST_F(PhysicsBodiesTest, CollidersRideOnTheNearestBodyUpTheTreeAsBodiesComeAndGo) {
    start(R"({ "objects": [
      { "name": "Cart", "components": [ { "type": "Collider" } ], "children": [
          { "name": "Side", "position": [2, 0, 0], "components": [ { "type": "Collider" } ] },
          { "name": "Seat", "position": [0, 1, 0],
            "components": [ { "type": "Rigidbody", "isKinematic": true } ], "children": [
              { "name": "Cushion", "position": [0, 1, 0], "components": [ { "type": "Collider" } ] } ] } ] } ] })");
    const auto rides = [&](const char* name) { return physics().desc(collider(name).physicsId()).body; };
    engine::Rigidbody& seat = *object("Seat").getComponent<engine::Rigidbody>();
    EXPECT_EQ(rides("Cushion"), seat.bodyId());
    EXPECT_FALSE(rides("Side").valid());

    // A body that comes takes the colliders of its branch, but not those a nearer body carries.
    auto& cart = object("Cart").addComponent<engine::Rigidbody>();
    cart.isKinematic = true;
    EXPECT_EQ(rides("Cart"), cart.bodyId());
    EXPECT_EQ(rides("Side"), cart.bodyId());
    EXPECT_EQ(rides("Cushion"), seat.bodyId());

    // The seat's body goes: its cushion rides on the cart's until the seat's comes back.
    seat.setEnabled(false);
    EXPECT_EQ(rides("Cushion"), cart.bodyId());
    seat.setEnabled(true);
    EXPECT_EQ(rides("Cushion"), seat.bodyId());
    world().destroy(seat);
    step();
    EXPECT_EQ(rides("Cushion"), cart.bodyId());

    // The cart's goes too: all its colliders stand where they are.
    world().destroy(cart);
    step();
    for (const char* name : {"Cart", "Side", "Cushion"}) EXPECT_FALSE(rides(name).valid()) << name;
    EXPECT_TRUE(solidAt(object("Cushion").transform().position()));
}

}  // namespace
