/*
 * Checks how a transform's local and world values follow from its parents, and which objects the
 * World lists as moved. Most poses use 90 degree turns about y, which carry +z to +x and +x to -z,
 * so the expected numbers can be worked out by hand. The last test covers the moved list: a change
 * to any transform notes the physics objects at or below it, and taking the list while clearing
 * the flags starts the next round.
 */
#include "engine/core/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "engine/core/World.h"

namespace {

using engine::Space;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for a collider: all the moved flags care about is that it is physics.
class Solid : public engine::Component {
  public:
    Solid() : engine::Component(engine::PhysicsKind::Collider) {}
};

// Compares by distance, not axis by axis, because rotations computed in floats leave small errors.
// A NaN fails too, since no comparison with it is true.
void expectNear(glm::vec3 got, glm::vec3 want, const std::string& what = "") {
    EXPECT_LT(glm::length(got - want), 1e-4f)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

class TransformTest : public ::testing::Test {
  protected:
    TransformTest() { log.setEcho(false); }
    engine::Log log;
    // Stays empty: these tests add Solid without registering it. Like log, it must be declared
    // before the world that is built from it.
    engine::TypeRegistry types;
    engine::World world{log, types};
};

TEST_F(TransformTest, ChildWorldPoseComposesWithItsParent) {
    auto& parent = world.createObject("Parent");
    auto& child = world.createObject("Child");
    // With false the child keeps its local values, and its world pose changes to suit the parent.
    child.transform().setParent(&parent.transform(), false);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(glm::vec3(2));
    child.transform().setLocalPosition({0, 0, 1});
    child.transform().setLocalEulerAngles({0, 90, 0});

    // Parent forward is +x, and its scale doubles the child's offset.
    expectNear(child.transform().position(), {12, 0, 0}, "child position");
    expectNear(child.transform().forward(), {0, 0, -1}, "child forward");
    // The parent's 90 degrees and the child's own 90 add up, as both turn about y.
    EXPECT_NEAR(child.transform().eulerAngles().y, 180.0f, 1e-3f);

    // Moving the parent carries the child along; the child's local values stay.
    parent.transform().setPosition({0, 5, 0});
    expectNear(child.transform().position(), {2, 5, 0}, "after the parent moved");
    expectNear(child.transform().localPosition(), {0, 0, 1}, "local position");

    // Setting the child's world position works back through the parent.
    child.transform().setPosition({0, 5, -4});
    expectNear(child.transform().position(), {0, 5, -4}, "set world position");
    expectNear(child.transform().localPosition(), {2, 0, 0}, "local after a world set");
    const glm::vec3 p{3, -1, 7};
    expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint(p)), p,
               "point round trip");
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    // Each pass creates a new pair with the same names. The checks go through the references held
    // here, so the pair left from the first pass does not interfere.
    for (const bool worldStays : {true, false}) {
        auto& parent = world.createObject("Parent");
        auto& child = world.createObject("Child");
        parent.transform().setPosition({0, 0, 10});
        parent.transform().setEulerAngles({0, 90, 0});
        child.transform().setPosition({1, 2, 3});

        child.transform().setParent(&parent.transform(), worldStays);
        if (worldStays) {
            expectNear(child.transform().position(), {1, 2, 3}, "world pose kept");
            expectNear(child.transform().forward(), {0, 0, 1}, "world rotation kept");
        } else {
            expectNear(child.transform().localPosition(), {1, 2, 3}, "local values kept");
            // The turn takes the local (1, 2, 3) to (3, 2, -1), and the parent's z of 10 makes
            // that (3, 2, 9).
            expectNear(child.transform().position(), {3, 2, 9}, "placed under the parent");
        }
        ASSERT_EQ(parent.transform().children().size(), 1u);
        EXPECT_EQ(parent.transform().find("Child"), &child.transform());
        child.transform().setParent(nullptr);
        EXPECT_TRUE(parent.transform().children().empty());
    }
}

TEST_F(TransformTest, TranslateMovesAlongOwnAxesOrWorldAxes) {
    const struct {
        Space space;
        glm::vec3 expected;
    } cases[] = {{Space::Self, {1, 0, 0}}, {Space::World, {0, 0, 1}}};
    for (const auto& c : cases) {
        // A child of a turned parent, itself turned: Self follows its own world rotation.
        auto& parent = world.createObject("Parent");
        parent.transform().setEulerAngles({0, 45, 0});
        auto& o = world.createObject("Mover");
        o.transform().setParent(&parent.transform());
        // This sets the world rotation, so under a parent turned by 45 degrees the mover's own
        // share is the other 45. Self must use the full 90, which sends +z to +x; the local share
        // alone would end at about (0.71, 0, 0.71).
        o.transform().setEulerAngles({0, 90, 0});
        o.transform().translate({0, 0, 1}, c.space);
        expectNear(o.transform().position(), c.expected, c.space == Space::Self ? "self" : "world");
    }
}

TEST_F(TransformTest, ParentCannotBecomeItsOwnDescendant) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    b.transform().setParent(&a.transform());
    // A request that would close a loop is ignored without an exception, and both links stay as
    // they were. With a loop, a walk up the parents would never end.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

// Moves are noted for objects that carry physics, wherever they sit below what moved; the set
// follows reparenting, physics added and taken away, and destroyed objects.
TEST_F(TransformTest, MovesAreNotedForThePhysicsObjectsBelowWhatMoved) {
    // Plays the part of the physics sync: it takes the list and clears each transform's flag, so
    // that a later move can note it again. Every call therefore also resets the state for the next
    // check.
    auto taken = [&] {
        std::vector<std::string> names;
        for (engine::Transform* t : world.takeMoved()) {
            t->clearMoved();
            names.push_back(t->object().name());
        }
        return names;
    };
    auto& root = world.createObject("Root");
    auto& arm = world.createObject("Arm");
    auto& hand = world.createObject("Hand");
    auto& other = world.createObject("Other");
    arm.transform().setParent(&root.transform());
    hand.transform().setParent(&arm.transform());
    hand.addComponent<Solid>();
    EXPECT_THAT(taken(), IsEmpty());  // nothing carried physics while it was placed

    root.transform().setPosition({1, 0, 0});
    // glm reads the vector as angles in radians, unlike setEulerAngles, which takes degrees. The
    // exact angle is unimportant; what counts is a second change above Hand before the list is
    // taken.
    arm.transform().setLocalRotation(glm::quat(glm::vec3(0, 1, 0)));
    EXPECT_THAT(taken(), ElementsAre("Hand"));  // once until the sync has taken it
    arm.transform().setLocalPosition({0, 1, 0});
    EXPECT_THAT(taken(), ElementsAre("Hand"));
    other.transform().setPosition({5, 0, 0});
    EXPECT_THAT(taken(), IsEmpty());

    // Reparenting counts as a move in itself. From here on Hand follows Other, and moving Root no
    // longer notes it.
    hand.transform().setParent(&other.transform());
    EXPECT_THAT(taken(), ElementsAre("Hand"));
    root.transform().setPosition({2, 0, 0});
    EXPECT_THAT(taken(), IsEmpty());
    other.transform().setPosition({6, 0, 0});
    EXPECT_THAT(taken(), ElementsAre("Hand"));

    // Physics added to an object already in the hierarchy counts from the next move. Hand is
    // missing from the result because it now sits under Other.
    arm.addComponent<Solid>();
    root.transform().setPosition({3, 0, 0});
    EXPECT_THAT(taken(), ElementsAre("Arm"));

    // A destroyed collider counts until it is freed at the frame's end, then no longer.
    world.destroy(*arm.getComponent<Solid>());
    root.transform().setPosition({4, 0, 0});
    EXPECT_THAT(taken(), ElementsAre("Arm"));
    world.runDestroys();
    root.transform().setPosition({5, 0, 0});
    EXPECT_THAT(taken(), IsEmpty());

    world.destroy(hand);
    world.runDestroys();
    // Foot takes Hand's place under Other without physics, so the empty result shows that the
    // destroyed Hand no longer counts there. Giving Foot a Solid then makes the same kind of move
    // note it.
    auto& foot = world.createObject("Foot");
    foot.transform().setParent(&other.transform());
    other.transform().setPosition({7, 0, 0});
    EXPECT_THAT(taken(), IsEmpty());
    foot.addComponent<Solid>();
    other.transform().setPosition({8, 0, 0});
    EXPECT_THAT(taken(), ElementsAre("Foot"));
}

}  // namespace
