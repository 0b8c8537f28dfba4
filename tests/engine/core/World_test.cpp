/*
 * Runs small worlds frame by frame and checks in what order their components are called, when
 * destroyed things vanish, and what the lookups and copies return. Most tests write a scene as
 * JSON, load it and advance it with frame() or run(). The components add lines to one shared
 * trace, and taking the trace empties it, so each check covers only what happened since the last
 * take. Helper components act from inside an update, where a change meets a pass that is already
 * under way.
 */
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Euler.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FieldKinds.h"
#include "tests/support/Probe.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tests::FieldKinds;
using tests::Probe;

// Destroys its target in its second update and reports in its late update whether it still sees it.
class Destroyer : public engine::Component {
  public:
    // Filled from the object name in the scene's JSON. It turns false once the object is gone,
    // which lets lateUpdate ask whether it still resolves.
    engine::Ref<engine::SceneObject> target;
    static void reflect(engine::TypeBuilder<Destroyer>& b) { b.field("target", &Destroyer::target); }
    void update() override {
        // The first frame only counts, so the victim gets one ordinary frame. From the third
        // update on the count has passed 2 and the target, gone by then, is not touched again.
        if (++updates_ != 2) return;
        world().destroy(*target);
        // Noted after destroy returns: if destroy tore the victim down at once, its disable line
        // would come before this one in the trace.
        note("asked");
    }
    void lateUpdate() override {
        // The count is still 2 in the late pass of the frame that asked, so this reports once,
        // between the request and the end of that frame.
        if (updates_ == 2) note(target ? "sees " + target->name() : "sees nothing");
    }

  private:
    void note(const std::string& s) { service<tests::Trace>().add(s); }
    int updates_ = 0;
};

// Adds a Probe to its own object in its first update.
class Adder : public engine::Component {
  public:
    void update() override {
        note("adder.update");
        // Without the flag each frame would add one more Probe.
        if (!added_) {
            added_ = true;
            object().addComponent<Probe>();
        }
    }
    void lateUpdate() override { note("adder.late"); }

  private:
    void note(const std::string& s) { service<tests::Trace>().add(s); }
    bool added_ = false;
};

// Markers of two classes with a common base: a question for the base gathers both classes' lists.
class Marker : public engine::Component {
  public:
    std::string label;
};
class RedMarker : public Marker {
  public:
    // Marker has no reflect of its own, so each derived class binds the inherited label itself.
    static void reflect(engine::TypeBuilder<RedMarker>& b) { b.field("label", &Marker::label); }
};
class BlueMarker : public Marker {
  public:
    static void reflect(engine::TypeBuilder<BlueMarker>& b) { b.field("label", &Marker::label); }
};

// In its update, changes the world as `change` says and notes what findAll<Marker> finds then.
class Changer : public engine::Component {
  public:
    // Set by a test between frames and run once, in the next update.
    std::function<void(engine::World&)> change;
    std::vector<std::string> seen;
    void update() override;
};

// Keeps the order findAll gives, which the tests compare. The labels are copied out, so the result
// stays readable after the markers are destroyed.
std::vector<std::string> markerLabels(const engine::World& world) {
    std::vector<std::string> out;
    for (const Marker* m : world.findAll<Marker>()) out.push_back(m->label);
    return out;
}

void Changer::update() {
    // Calling an empty std::function throws, and this component also updates in frames where no
    // change is set.
    if (!change) return;
    change(world());
    // Dropped after one run because the change holds references to objects it destroys; running it
    // again next frame would use them after they are gone.
    change = nullptr;
    // Asked within the same update, before the frame's end has removed anything, so it shows
    // whether the lists follow changes at once.
    seen = markerLabels(world());
}

// M must derive from Marker for its label. The label is set only after addComponent returns, so an
// awake run inside that call would not see it yet. The reference returned lets a test destroy this
// one marker.
template <class M>
M& mark(engine::SceneObject& o, std::string label) {
    auto& m = o.addComponent<M>();
    m.label = std::move(label);
    return m;
}

class WorldTest : public tests::EngineFixture {
  protected:
    // These names are what the scenes' "type" entries and findAllByTypeName go by. Changer is
    // absent because tests add it only from code.
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<Probe>("Probe");
        types.add<FieldKinds>("FieldKinds");
        types.add<Destroyer>("Destroyer");
        types.add<Adder>("Adder");
        types.add<RedMarker>("RedMarker");
        types.add<BlueMarker>("BlueMarker");
    }
    std::vector<std::string> labels() { return markerLabels(world()); }
    std::vector<std::string> labelsNamed(std::string_view typeName) {
        std::vector<std::string> out;
        // The cast is unchecked, so typeName must name a Marker class; "Probe" here would be
        // undefined behaviour.
        for (engine::Component* c : world().findAllByTypeName(typeName))
            out.push_back(static_cast<Marker*>(c)->label);
        return out;
    }
    std::vector<std::string> lifecycleOf(const std::string& label) {
        std::vector<std::string> out;
        for (const auto& l : trace().lines()) {
            // Matches at the start of the line only, and the dot ends the label: "dup." takes
            // "dup.awake" but not "dup2.awake". The trace is read without emptying it, so several
            // labels can be picked from one run.
            if (l.rfind(label + ".", 0) == 0) out.push_back(l);
        }
        return out;
    }
};

TEST_F(WorldTest, LoadedSceneWakesThenStartsEverythingBeforeAnyUpdate) {
    // If start and update ran object by object, a's update would come before b's start.
    writeScene("Town", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
        {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    // Awake and enable run inside loadNow, object by object; start waits for the next frame.
    EXPECT_THAT(trace().take(), ElementsAre("a.awake", "a.enable", "b.awake", "b.enable"));
    frame();
    EXPECT_THAT(trace().take(),
                ElementsAre("a.start", "b.start", "a.update", "b.update", "a.late", "b.late"));
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("a.update", "b.update", "a.late", "b.late"));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    writeScene("Town", R"({"objects": [
        {"name": "Victim", "components": [{"type": "Probe", "label": "victim"}]},
        {"name": "Killer", "components": [{"type": "Destroyer", "target": "Victim"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    // Held as a Ref, not a pointer, so that it can be tested after the object is gone.
    const engine::Ref<engine::SceneObject> victim = world().findObject("Victim");
    frame();
    // Drops the wake and start lines of the first frame, in which the Destroyer has only counted
    // to 1.
    trace().take();
    frame();
    // Still readable after the request; it takes no further part, and goes after the late updates.
    EXPECT_THAT(trace().take(),
                ElementsAre("victim.update", "asked", "sees Victim", "victim.disable", "victim.destroy"));
    EXPECT_FALSE(victim);
    EXPECT_EQ(world().findObject("Victim"), nullptr);
    frame();
    EXPECT_THAT(trace().take(), IsEmpty());
}

TEST_F(WorldTest, InactiveObjectsAndDisabledComponentsWaitUntilSwitchedOn) {
    writeScene("Town", R"({"objects": [
        {"name": "Sleeper", "active": false, "components": [{"type": "Probe", "label": "sleeper"}],
         "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]},
        {"name": "Lamp", "components": [{"type": "Probe", "label": "off", "enabled": false}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    frame();
    // A disabled component on an active object wakes, but is neither enabled nor started.
    EXPECT_THAT(trace().take(), ElementsAre("off.awake"));

    engine::SceneObject& sleeper = *world().findObject("Sleeper");
    EXPECT_FALSE(world().findObject("Sleeper/Kid")->activeInHierarchy());
    sleeper.setActive(true);
    // Waking happens inside setActive, parent before child. The kid was active itself all along
    // and waited only for its parent.
    EXPECT_THAT(trace().take(), ElementsAre("sleeper.awake", "sleeper.enable", "kid.awake", "kid.enable"));
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("sleeper.start", "kid.start", "sleeper.update", "kid.update",
                                            "sleeper.late", "kid.late"));
    sleeper.setActive(false);
    // Switching off disables but does not destroy.
    EXPECT_THAT(trace().take(), ElementsAre("sleeper.disable", "kid.disable"));

    world().findObject("Lamp")->getComponent<Probe>()->setEnabled(true);
    // No second awake: the component woke at load, when its object was already active.
    EXPECT_THAT(trace().take(), ElementsAre("off.enable"));
    frame();
    EXPECT_THAT(trace().take(), ElementsAre("off.start", "off.update", "off.late"));
}

TEST_F(WorldTest, ComponentAddedMidFrameStartsNextFrameBeforeItsFirstUpdate) {
    auto& o = world().createObject("Builder");
    o.addComponent<Adder>();
    frame();
    // The new Probe wakes inside addComponent, but gets neither update nor late update in this
    // frame, because it has not started.
    EXPECT_THAT(trace().take(), ElementsAre("adder.update", "probe.awake", "probe.enable", "adder.late"));
    frame();
    EXPECT_THAT(trace().take(),
                ElementsAre("probe.start", "adder.update", "probe.update", "adder.late", "probe.late"));
}

TEST_F(WorldTest, ObjectThatDestroysItselfInAwakeNeverStartsOrUpdates) {
    // Once with the scene at the start of a frame, once with an additive load at the end of one.
    writeScene("Main", R"({"objects": [
        {"name": "Original", "components": [{"type": "Probe", "label": "original"}]},
        {"name": "Dup", "components": [{"type": "Probe", "label": "dup", "destroySelfInAwake": true}]}]})");
    writeScene("Extra", R"({"objects": [
        {"name": "Dup2", "components": [{"type": "Probe", "label": "dup2", "destroySelfInAwake": true}]}]})");
    engine().scenes().load("Main");
    frame();
    // An asynchronous load may take several frames, so half a second is run rather than one frame.
    engine().scenes().loadAsync("Extra");
    run(0.5f);
    // Enable still follows awake because destruction waits for the frame's end; start and update
    // are what the request prevents.
    EXPECT_THAT(lifecycleOf("dup"), ElementsAre("dup.awake", "dup.enable", "dup.disable", "dup.destroy"));
    EXPECT_THAT(lifecycleOf("dup2"),
                ElementsAre("dup2.awake", "dup2.enable", "dup2.disable", "dup2.destroy"));
    // Shows that frames did run, so the missing dup updates are not for want of one.
    EXPECT_TRUE(trace().has("original.update"));
    EXPECT_EQ(world().findObject("Dup"), nullptr);
    EXPECT_EQ(world().findObject("Dup2"), nullptr);
}

TEST_F(WorldTest, FindAllCountsLiveComponentsOnly) {
    writeScene("Town", R"({"objects": [
        {"name": "K1", "components": [{"type": "FieldKinds"}]},
        {"name": "K2", "components": [{"type": "FieldKinds"}, {"type": "Probe"}]},
        {"name": "Asleep", "active": false, "components": [{"type": "FieldKinds"}]},
        {"name": "Off", "components": [{"type": "FieldKinds", "enabled": false}]},
        {"name": "Plain"}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    // Asks by type and by name each time, so the two lookups cannot drift apart unnoticed.
    const auto counts = [&] {
        const auto typed = world().findAll<FieldKinds>().size();
        EXPECT_EQ(world().findAllByTypeName("FieldKinds").size(), typed);
        return typed;
    };
    // Inactive objects and disabled components are alive, and counted.
    EXPECT_EQ(counts(), 4u);
    frame();
    world().destroy(*world().findObject("K1"));
    world().destroy(*world().findObject("K2")->getComponent<FieldKinds>());
    // Of the four, K1 went with its object and K2 lost only the component, leaving those on Asleep
    // and Off.
    EXPECT_EQ(counts(), 2u) << "a destroyed component is no longer found, even before the frame ends";
    frame();
    EXPECT_EQ(counts(), 2u);
    EXPECT_NE(world().findObject("K2")->getComponent<Probe>(), nullptr);
    world().findObject("Plain")->addComponent<FieldKinds>();
    EXPECT_EQ(counts(), 3u);
    EXPECT_EQ(world().findAllByTypeName("Probe").size(), 1u);
    // A name that is not registered gives an empty list, not a failure.
    EXPECT_TRUE(world().findAllByTypeName("Nothing").empty());
}

TEST_F(WorldTest, ListsByClassFollowObjectsThatComeAndGoWithinAFrame) {
    engine::SceneObject& a = world().createObject("A");
    mark<RedMarker>(a, "a");
    engine::SceneObject& b = world().createObject("B");
    mark<BlueMarker>(b, "b");
    engine::SceneObject& c = world().createObject("C");
    RedMarker& cMark = mark<RedMarker>(c, "c");
    auto& changer = world().createObject("Changer").addComponent<Changer>();
    frame();
    EXPECT_THAT(labels(), ElementsAre("a", "b", "c"));

    // All at once from inside an update: an object goes, one comes, an older object gains a
    // marker of the other class (it lists before the newer objects), and a marker goes alone.
    changer.change = [&](engine::World& w) {
        w.destroy(b);
        // The copy is made before a gains "a2"; the other way round it would carry that marker
        // too.
        mark<BlueMarker>(w.instantiate(a, {5, 0, 0}, {1, 0, 0, 0}), "copy-of-a");
        mark<BlueMarker>(a, "a2");
        // Only the marker goes. Object C stays, and is marked again at the end of the test.
        w.destroy(cMark);
        mark<RedMarker>(w.createObject("D"), "d");
    };
    frame();
    // The copy carries a's red marker (a copy of "a"), then the blue one added to it.
    const auto expected = ElementsAre("a", "a2", "a", "copy-of-a", "d");
    // The lists follow the age of the objects, then the order of markers on each: A has a and a2,
    // C has none now, the copy has a and copy-of-a, D has d.
    EXPECT_THAT(changer.seen, expected) << "found as they are asked for, before the frame ends";
    EXPECT_THAT(labels(), expected);
    EXPECT_THAT(labelsNamed("BlueMarker"), ElementsAre("a2", "copy-of-a"));
    EXPECT_THAT(labelsNamed("RedMarker"), ElementsAre("a", "a", "d"));
    EXPECT_EQ(world().findObject("B"), nullptr);

    // Traffic: objects made and destroyed every frame, many more than stay, at the lists' end and
    // amid them. The order of those that stay holds through the lists being closed up.
    for (int i = 0; i < 60; ++i) {
        engine::SceneObject& passing = world().createObject("Passing");
        mark<RedMarker>(passing, "p");
        mark<BlueMarker>(passing, "p2");
        if (i <= 30) {
            EXPECT_THAT(labels(), ElementsAre("a", "a2", "a", "copy-of-a", "d", "p", "p2"));
        } else {
            EXPECT_THAT(labels(), ElementsAre("a", "a2", "a", "copy-of-a", "p", "p2"));
        }
        frame();
        world().destroy(passing);
        // D goes after the check of round 30, so "d" is expected up to i = 30 and missing from 31
        // on.
        if (i == 30) world().destroy(*world().findObject("D"));
        frame();
    }
    EXPECT_THAT(labels(), ElementsAre("a", "a2", "a", "copy-of-a"));

    // Holes amid the lists (every other one of a row goes), closed up, and a marker put between.
    std::vector<engine::SceneObject*> row;
    for (const char* label : {"k0", "k1", "k2", "k3", "k4", "k5"}) {
        row.push_back(&world().createObject(label));
        mark<RedMarker>(*row.back(), label);
    }
    frame();
    // Takes k0, k2 and k4. Their pointers in row must not be used after the next frame; row[3]
    // below is k3, which stays.
    for (std::size_t i = 0; i < row.size(); i += 2) world().destroy(*row[i]);
    frame();
    mark<RedMarker>(c, "c2");
    mark<BlueMarker>(*row[3], "k3b");
    // C is older than the copy of A, so c2 lists before the copy's markers though it was added
    // last but one. Likewise k3b follows k3 and comes before k5.
    EXPECT_THAT(labels(), ElementsAre("a", "a2", "c2", "a", "copy-of-a", "k1", "k3", "k3b", "k5"));
}

TEST_F(WorldTest, InstantiateCopiesTheHierarchyAndPointsInnerReferencesAtTheCopy) {
    writeScene("Town", R"({"objects": [
        {"name": "Garage"},
        {"name": "Car", "tag": "Vehicle", "layer": 8, "position": [1, 0, 0],
         "components": [
            {"type": "FieldKinds", "count": 7, "title": "car", "slots": [1, 2, 3], "weights": [0.5],
             "target": "Car/Wheel", "spot": "Garage", "peer": "Car"},
            {"type": "Probe", "label": "car"}],
         "children": [{"name": "Wheel", "position": [0, 0, 2],
                       "components": [{"type": "FieldKinds", "count": 1, "peer": "Car", "target": "Car"}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    trace().take();
    engine::SceneObject& original = *world().findObject("Car");
    engine::SceneObject& garage = *world().findObject("Garage");

    engine::SceneObject& copy = world().instantiate(original, {10, 0, 0}, engine::Euler::toQuat({0, 90, 0}));
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.name(), "Car");
    EXPECT_EQ(copy.tag(), "Vehicle");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_EQ(copy.scene(), original.scene());
    ASSERT_EQ(copy.transform().children().size(), 1u);
    engine::SceneObject& wheel = copy.transform().children()[0]->object();
    ASSERT_NE(&wheel, world().findObject("Car/Wheel"));
    EXPECT_LT(glm::length(copy.transform().position() - glm::vec3(10, 0, 0)), 1e-5f);
    // A yaw of 90 turns forward to the right, so the wheel's local (0, 0, 2) becomes (2, 0, 0),
    // and 10 + 2 = 12 on x.
    EXPECT_LT(glm::length(wheel.transform().position() - glm::vec3(12, 0, 0)), 1e-5f);

    auto* kinds = copy.getComponent<FieldKinds>();
    auto* wheelKinds = wheel.getComponent<FieldKinds>();
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(wheelKinds, nullptr);
    EXPECT_EQ(kinds->count, 7);
    EXPECT_EQ(kinds->title, "car");
    EXPECT_EQ(kinds->slots, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(kinds->weights, std::vector<float>{0.5f});
    EXPECT_EQ(kinds->target.get(), &wheel) << "a reference inside the copy points at the copy";
    // The peer names the car that holds it, so the copy must refer to itself and not to the
    // original.
    EXPECT_EQ(kinds->peer.get(), kinds);
    EXPECT_EQ(kinds->spot.get(), &garage) << "a reference outside the copy is kept";
    EXPECT_EQ(wheelKinds->count, 1);
    EXPECT_EQ(wheelKinds->peer.get(), kinds);
    EXPECT_EQ(wheelKinds->target.get(), &copy);

    // The original is untouched, and the copy's components run their own lifecycle.
    EXPECT_EQ(original.getComponent<FieldKinds>()->target.get(), world().findObject("Car/Wheel"));
    // The copy wakes inside instantiate. Only the Probe writes to the trace, so the two FieldKinds
    // leave no lines.
    EXPECT_THAT(trace().take(), ElementsAre("car.awake", "car.enable"));
    frame();
    // One start, because the original started before the trace was emptied; the doubled update and
    // late lines are original and copy.
    EXPECT_THAT(trace().take(), ElementsAre("car.start", "car.update", "car.update", "car.late", "car.late"));
}

TEST_F(WorldTest, ObjectMovedUnderAKeptParentSurvivesASingleLoad) {
    writeScene("Town", R"({"objects": [
        {"name": "Player", "keep": true},
        {"name": "Shop", "children": [{"name": "Hat", "components": [{"type": "Probe", "label": "hat"}]}]}]})");
    writeScene("Home", R"({"objects": [{"name": "Bed"}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Town"));
    frame();
    engine::SceneObject& hat = *world().findObject("Shop/Hat");
    const engine::Ref<engine::SceneObject> hatRef = &hat;
    // Moves the hat out of Shop, which the next load removes, and under Player, which is kept.
    hat.transform().setParent(&world().findObject("Player")->transform());
    EXPECT_TRUE(hat.keptAcrossLoads()) << "a child lives in its parent's scene";

    engine().scenes().load("Home");
    frame();
    // Checked before the hat is used again: had the load destroyed it, the reference hat would
    // dangle while hatRef reads false.
    ASSERT_TRUE(hatRef);
    EXPECT_TRUE(hatRef->keptAcrossLoads());
    EXPECT_EQ(world().findObject("Player/Hat"), &hat);
    EXPECT_EQ(world().findObject("Shop"), nullptr);
    // The trace was never emptied in this test, so this covers the whole run, and rules out a hat
    // destroyed and made anew.
    EXPECT_FALSE(trace().has("hat.destroy"));
}

}  // namespace
