/*
 * Writes scene files as JSON, loads them into a running engine and checks both what a good file
 * builds and how a bad one is refused. The first tests compare loaded objects, fields and
 * templates with the values in the file. The parameterized test then takes a list of broken files,
 * made of the cases here and the shared damaged scenes, and loads each beside a healthy scene. A
 * refusal has to leave that scene running untouched, add no objects and log one line that names
 * the fault. The fixture's trace and log are emptied before each stretch that is checked, so
 * leftovers from the setup do not count.
 */
#include "engine/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/SceneFileError.h"
#include "tests/engine/scene/DamagedScenes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FieldKinds.h"
#include "tests/support/Probe.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tests::FieldKinds;
using tests::Probe;

class SceneLoaderTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        types.add<FieldKinds>("FieldKinds");
        types.add<Probe>("Probe");
    }
    // Throws instead of returning null, so a wrong path ends the test with that path in the
    // message and callers can use the reference without a check.
    FieldKinds& kindsOf(const std::string& path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o || !o->getComponent<FieldKinds>()) throw std::logic_error("no FieldKinds on " + path);
        return *o->getComponent<FieldKinds>();
    }
};

TEST_F(SceneLoaderTest, EveryFieldKindComesThroughASceneFile) {
    // Holder refers forward to objects later in the file, and to one of two objects named Spot by path.
    writeScene("Kinds", R"({"objects": [
        {"name": "Holder", "components": [{"type": "FieldKinds",
            "count": -7, "speed": 0.25, "on": true, "title": "say \"hi\"", "note": null,
            "offset": [1, 2.5, -3], "turn": [0, 0.70710677, 0, 0.70710677], "mask": 4294967295,
            "slots": [1, 2, 3], "weights": [0.5, 1.5, -2], "target": "Door", "peer": "Other", "spot": "Room/Spot", "shade": "dark"}]},
        {"name": "Spot"},
        {"name": "Door"},
        {"name": "Other", "components": [{"type": "FieldKinds", "note": "present"}]},
        {"name": "Room", "children": [{"name": "Spot"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Kinds"));
    const FieldKinds& k = kindsOf("Holder");
    EXPECT_EQ(k.count, -7);
    EXPECT_EQ(k.speed, 0.25f);
    EXPECT_TRUE(k.on);
    EXPECT_EQ(k.title, "say \"hi\"");
    // A null in the file clears the optional string, which differs from leaving the field out.
    EXPECT_FALSE(k.note.has_value()) << "null is an absent string, not the default";
    EXPECT_EQ(kindsOf("Other").note, "present");
    EXPECT_EQ(k.offset, glm::vec3(1, 2.5f, -3));
    // The file lists a quaternion as x, y, z, w, but this constructor takes w first. So [0, 0.707,
    // 0, 0.707] becomes w 0.707, x 0, y 0.707, z 0.
    EXPECT_EQ(k.turn, glm::quat(0.70710677f, 0, 0.70710677f, 0));
    // 4294967295 is 2^32 - 1, every bit of the mask set. It does not fit a signed 32-bit integer,
    // so reading it as one would fail or change it.
    EXPECT_EQ(k.mask.bits, 0xffffffffu);
    EXPECT_EQ(k.slots, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(k.weights, (std::vector<float>{0.5f, 1.5f, -2}));
    EXPECT_EQ(k.target.get(), world().findObject("Door"));
    // A component reference is written as the name of an object and resolves to the component of
    // the right type on it.
    EXPECT_EQ(k.peer.get(), &kindsOf("Other"));
    ASSERT_TRUE(k.spot);
    // A bare "Spot" also exists at the top level and comes earlier in the file, so the parent
    // shows that the whole path was followed.
    EXPECT_EQ(k.spot->parent(), world().findObject("Room"));
    EXPECT_EQ(k.shade, tests::Shade::Dark);

    // The same values read back through reflection, as a script prints them.
    const engine::TypeInfo& type = *engine().types().find("FieldKinds");
    // References read back as the bare name of their object, so the field loaded from "Room/Spot"
    // prints "Spot". An empty optional prints "absent".
    const struct {
        const char* field;
        const char* text;
    } expected[] = {
        {"count", "-7"},
        {"speed", "0.25"},
        {"on", "true"},
        {"title", R"("say \"hi\"")"},
        {"note", "absent"},
        {"offset", "1 2.5 -3"},
        {"turn", "0 0.70710677 0 0.70710677"},
        {"mask", "4294967295"},
        {"slots", "[1, 2, 3]"},
        {"weights", "[0.5, 1.5, -2]"},
        {"target", "Door"},
        {"peer", "Other"},
        {"spot", "Spot"},
        {"shade", "dark"},
    };
    // Ties the table to the type: a field added to FieldKinds without a row here fails the test
    // instead of going unchecked.
    ASSERT_EQ(std::size(expected), type.fields.size());
    for (const auto& e : expected) EXPECT_EQ(type.field(e.field)->toText(k), e.text) << e.field;
}

TEST_F(SceneLoaderTest, ObjectPropertiesComeThroughASceneFile) {
    writeScene("Props", R"({"objects": [
        {"name": "Box", "tag": "Target", "layer": 9, "active": false,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Probe", "enabled": false}],
         "children": [{"name": "Lid", "position": [0, 1, 0]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Props"));
    // The lookup finds the object although the file makes it inactive.
    engine::SceneObject& box = *world().findObject("Box");
    EXPECT_EQ(box.tag(), "Target");
    EXPECT_EQ(box.layer(), 9);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_FALSE(box.getComponent<Probe>()->enabled());
    // Rotations in the file are in degrees: 90 about Y turns forward to +X. The comparison allows
    // a small error because the turn goes through trigonometry.
    EXPECT_LT(glm::length(box.transform().forward() - glm::vec3(1, 0, 0)), 1e-5f);
    // The parent's transform applies to the child: [0, 1, 0] is scaled by 2 to [0, 2, 0], the turn
    // about Y leaves that alone, and adding [1, 2, 3] gives [1, 4, 3].
    EXPECT_LT(glm::length(world().findObject("Box/Lid")->transform().position() - glm::vec3(1, 4, 3)), 1e-5f);
    EXPECT_EQ(box.scene()->name(), "Props");
}

TEST_F(SceneLoaderTest, TemplateGivesDefaultsThatAnObjectOverridesAndExtends) {
    writeScene("Street", R"({
      "templates": {
        "Lamp": {"tag": "Light", "position": [0, 3, 0],
                 "components": [{"type": "FieldKinds", "count": 1, "title": "lamp"}],
                 "children": [{"name": "Bulb"}]},
        "TallLamp": {"template": "Lamp", "scale": [1, 2, 1]}
      },
      "objects": [
        {"name": "Lamp1", "template": "Lamp"},
        {"name": "Lamp2", "template": "Lamp", "position": [5, 0, 0],
         "components": [{"type": "FieldKinds", "count": 9}], "children": [{"name": "Shade"}]},
        {"name": "Lamp3", "template": "TallLamp"},
        {"name": "Lamp4", "template": "Lamp", "children": [{"name": "Top", "template": "TallLamp"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Street"));

    // Lists direct children only, in their stored order, which the checks below rely on to tell
    // template children from added ones.
    const auto childNames = [&](const std::string& name) {
        std::vector<std::string> out;
        for (auto* c : world().findObject(name)->transform().children()) out.push_back(c->object().name());
        return out;
    };
    engine::SceneObject& lamp2 = *world().findObject("Lamp2");
    EXPECT_EQ(lamp2.tag(), "Light");
    EXPECT_EQ(lamp2.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(lamp2.getComponents<FieldKinds>().size(), 1u)
        << "the override merges into the template's component";
    // The merge goes field by field: count comes from the object, while title, which the object
    // does not mention, stays as the template set it.
    EXPECT_EQ(kindsOf("Lamp2").count, 9);
    EXPECT_EQ(kindsOf("Lamp2").title, "lamp");
    // Lists of children are joined, not replaced, with the template's children first.
    EXPECT_THAT(childNames("Lamp2"), ElementsAre("Bulb", "Shade"));

    // The override did not reach the template: the plain copy keeps its values.
    EXPECT_EQ(kindsOf("Lamp1").count, 1);
    EXPECT_EQ(world().findObject("Lamp1")->transform().position(), glm::vec3(0, 3, 0));
    EXPECT_THAT(childNames("Lamp1"), ElementsAre("Bulb"));
    // Lamp3 gets this title through two levels, since TallLamp takes it from Lamp and adds only
    // the scale.
    EXPECT_EQ(kindsOf("Lamp3").title, "lamp");
    EXPECT_EQ(world().findObject("Lamp3")->transform().localScale(), glm::vec3(1, 2, 1));
    // A template used again below an object of its own (not by the template itself) is no cycle.
    EXPECT_THAT(childNames("Lamp4"), ElementsAre("Bulb", "Top"));
    EXPECT_THAT(childNames("Lamp4/Top"), ElementsAre("Bulb"));
}

}  // namespace

namespace tests {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// DamagedScene. Without it a failure would print the parameter as raw bytes.
void PrintTo(const DamagedScene& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace tests

namespace {

using tests::DamagedScene;

// Scene files that must be refused, and what the error has to name.
std::vector<DamagedScene> brokenCases() {
    // Each case holds a name, the objects and the texts the error must contain. A leading '!'
    // marks a whole file; otherwise damagedSceneText puts the object "Fine" in front, which is why
    // the nameless object in MissingName is '#1', counted from 0. The layer 4294967297 is 2^32 + 1
    // and would wrap to a plausible 1 if it were cut to 32 bits before the range check.
    std::vector<DamagedScene> cases = {
        {"UnknownComponentType", R"([{"name": "Bad", "components": [{"type": "Nope"}]}])", {"'Bad'", "Nope"}},
        {"UnknownField",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "colour": 1}]}])",
         {"'Bad'", "FieldKinds", "'colour'"}},
        {"WrongValueType",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "count": "seven"}]}])",
         {"'Bad'", "'count'", "integer"}},
        {"FloatForInteger",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "count": 1.5}]}])",
         {"'Bad'", "'count'"}},
        {"IntegerBeyondAnyRange",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "count": 18446744073709551615}]}])",
         {"'Bad'", "'count'", "range"}},
        {"UnresolvedReference",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "target": "Ghost"}]}])",
         {"'Bad'", "'target'", "'Ghost'"}},
        {"ReferenceToObjectWithoutTheComponent",
         R"([{"name": "Plain"}, {"name": "Bad", "components": [{"type": "FieldKinds", "peer": "Plain"}]}])",
         {"'Bad'", "'peer'", "'Plain'"}},
        {"BadJson", R"(![{"name": "Bad",]})", {"not valid JSON"}},
        {"UnknownObjectKey", R"([{"name": "Bad", "colour": "red"}])", {"'Bad'", "colour", "unknown key"}},
        {"ArrayOfTheWrongLength",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "slots": [1, 2]}]}])",
         {"'Bad'", "'slots'", "3"}},
        {"WrongElementType",
         R"([{"name": "Bad", "components": [{"type": "FieldKinds", "weights": [1, "x"]}]}])",
         {"'Bad'", "'weights'", "element 1"}},
        {"MissingName", R"([{"components": []}])", {"'#1'", "name"}},
        {"ErrorInAChild",
         R"([{"name": "Bad", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}])",
         {"'Bad/Kid'", "Nope"}},
        {"LayerOutOfRange", R"([{"name": "Bad", "layer": 4294967297}])", {"'Bad'", "layer"}},
        {"TransformNotThreeNumbers", R"([{"name": "Bad", "position": [1, 2]}])", {"'Bad'", "position"}},
        {"UnknownTemplate", R"([{"name": "Bad", "template": "Nope"}])", {"'Bad'", "template", "Nope"}},
        {"TemplateChildrenNotAList",
         R"(!{"templates": {"T": {"children": 5}}, "objects": [{"name": "Bad", "template": "T", "children": [{"name": "C"}]}]})",
         {"'Bad'", "children"}},
        {"UnknownTopLevelKey", R"(!{"objects": [], "extra": 1})", {"extra"}},
    };
    // The shared list is returned by value, so its elements belong to this loop and can be moved
    // out.
    for (auto& c : tests::damagedScenes()) cases.push_back(std::move(c));
    return cases;
}

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<DamagedScene> {};

TEST_P(BrokenSceneTest, IsRefusedWholeAndNamesTheFault) {
    const DamagedScene& c = GetParam();
    writeScene("Good",
               R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}]}]})");
    // Every broken file also holds a good object, which must not survive either.
    writeScene("Broken", tests::damagedSceneText(c.objects));
    ASSERT_TRUE(engine().scenes().loadNow("Good"));
    // Gets the keeper's start out of the way, so that from here on its trace may hold nothing but
    // update and late.
    frame();
    // A reference to this very object, so a keeper destroyed and built anew would not pass for the
    // old one.
    const engine::Ref<engine::SceneObject> keeper = world().findObject("Keeper");
    const std::size_t objectCount = world().objects().size();
    trace().take();
    newLogTexts();

    // A single load would normally clear the old scene and an additive one would join it. A
    // refused file must do neither, so the same checks follow both.
    for (const auto mode : {engine::LoadMode::Single, engine::LoadMode::Additive}) {
        engine().scenes().load("Broken", mode);
        // load only queues the request, so the refusal shows up while frames run. Running for a
        // while also reveals an error that is logged again on later frames.
        run(0.1f);
        const auto log = newLogTexts();
        ASSERT_EQ(log.size(), 1u) << "one error line per refused load";
        EXPECT_THAT(log[0], HasSubstr(sceneFile("Broken").string()));
        // Mentions are matched as substrings, so a case can give just the start of a long path, as
        // 'Bad/N/N does without its closing quote.
        for (const auto& m : c.mentions) EXPECT_THAT(log[0], HasSubstr(m));

        // The count also catches leftovers that the two name lookups below would miss, such as
        // children or nameless objects.
        EXPECT_EQ(world().objects().size(), objectCount);
        EXPECT_EQ(world().findObject("Fine"), nullptr);
        EXPECT_EQ(world().findObject("Bad"), nullptr);
        EXPECT_EQ(engine().scenes().activeSceneName(), "Good");
        ASSERT_EQ(world().scenes().size(), 1u);
        ASSERT_TRUE(keeper);
        // The scene that was there ran on as if nothing had happened.
        for (const auto& line : trace().take())
            EXPECT_THAT(line, ::testing::AnyOf("keeper.update", "keeper.late"));
    }
    // Calls the loader directly, where the refusal arrives as an exception instead of a log line.
    // The unchanged count afterwards shows that build itself leaves nothing behind in the scene it
    // was given.
    EXPECT_THROW(engine::SceneLoader(world()).build(sceneFile("Broken"), world().persistentScene()),
                 engine::SceneFileError);
    EXPECT_EQ(world().objects().size(), objectCount);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(SceneFiles, BrokenSceneTest, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
