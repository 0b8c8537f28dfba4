/*
 * Saves loaded scenes as text and checks both the exact text and what the loader makes of it. A
 * test writes a scene file, loads it, may change the live objects, then calls `saveText`, whose
 * result holds the text and a list of the references it had to drop. Three of the tests then build
 * that text into a second scene in the same world and compare the new objects with what was saved.
 * The last one expects the save to throw.
 */
#include "engine/scene/SceneWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/FieldError.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FieldKinds.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using tests::FieldKinds;

class SceneWriterTest : public tests::EngineFixture {
  protected:
    // The scenes below name their component by this string, so the type has to be registered under
    // exactly "FieldKinds".
    void registerTypes(engine::TypeRegistry& types) override { types.add<FieldKinds>("FieldKinds"); }

    // The saved text built again into a scene of its own, as the loader reads a file.
    std::vector<engine::SceneObject*> loadBack(const std::string& text) {
        // The copy goes into the same world as the scene it was saved from, so most names then
        // exist twice. Tests should take the new objects from the returned list, not from
        // `findObject`.
        engine::SceneLoader loader(world());
        auto made = loader.buildFromText(text, "saved.json", world().addScene("Saved"));
        world().activateBuilt(made);
        return made;
    }
    // Every reflected field of the FieldKinds on `o`, as `print field` shows them.
    static std::vector<std::string> fields(const engine::SceneObject& o) {
        std::vector<std::string> out;
        // `o` must carry a FieldKinds, as the result of `getComponent` is dereferenced unchecked.
        // The lines follow the type's own field order, so two lists can be compared directly.
        const engine::Component& c = *o.getComponent<FieldKinds>();
        for (const engine::FieldInfo& f : c.type()->fields) out.push_back(f.name + " = " + f.toText(c));
        return out;
    }
};

TEST_F(SceneWriterTest, ObjectsAreWrittenWholeWithOnlyWhatDiffersFromAFreshOne) {
    // Only the path of scene "x" is used, to reach the folder beside the one that holds the
    // scenes.
    std::filesystem::create_directories(sceneFile("x").parent_path().parent_path() / "prefabs");
    writeFile("prefabs/Lamp.json",
              R"({"name": "Lamp", "tag": "Light", "components": [{"type": "FieldKinds", "count": 2}]})");
    // Lamp1 gathers its values from three levels: the tag and `count` 2 from the Lamp prefab, the
    // scale and `speed` 0.3 from Tall, the rest from the object itself. Each level lists a
    // FieldKinds, yet the expected text has a single component with all the values merged.
    writeScene("Street", R"({"templates": {"Tall": {"template": "Lamp", "scale": [1, 3, 1],
            "components": [{"type": "FieldKinds", "speed": 0.3}]}},
        "objects": [
        {"name": "Room", "position": [1, 0, 0], "children": [{"name": "Spot", "layer": 4, "active": false}]},
        {"template": "Tall", "name": "Lamp1", "rotation": [0, 90, 0],
         "components": [{"type": "FieldKinds", "enabled": false, "title": "a \"b\"", "note": null,
             "offset": [1, 2.5, -3], "turn": [0, 0.70710677, 0, 0.70710677], "mask": 4294967295,
             "slots": [1, 2, 3], "weights": [0.5, -2], "target": "Room/Spot", "peer": "Lamp1",
             "spot": "Room", "shade": "dark"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Street"));
    const engine::SceneWriter::Result saved = engine().scenes().saveText("Street");
    EXPECT_TRUE(saved.dropped.empty());
    // Templates are written out; 0.3 stays 0.3 (not the double nearest the float); an object of
    // defaults is its name.
    EXPECT_EQ(saved.text,
              "{\n"
              "  \"objects\": [\n"
              "    {\n"
              "      \"name\": \"Room\",\n"
              "      \"position\": [1, 0, 0],\n"
              "      \"children\": [{\"name\": \"Spot\", \"layer\": 4, \"active\": false}]\n"
              "    },\n"
              "    {\n"
              "      \"name\": \"Lamp1\",\n"
              "      \"tag\": \"Light\",\n"
              "      \"rotation\": [0, 90, 0],\n"
              "      \"scale\": [1, 3, 1],\n"
              "      \"components\": [\n"
              "        {\n"
              "          \"type\": \"FieldKinds\",\n"
              "          \"enabled\": false,\n"
              "          \"count\": 2,\n"
              "          \"speed\": 0.3,\n"
              "          \"title\": \"a \\\"b\\\"\",\n"
              "          \"note\": null,\n"
              "          \"offset\": [1, 2.5, -3],\n"
              "          \"turn\": [0, 0.70710677, 0, 0.70710677],\n"
              "          \"mask\": 4294967295,\n"
              "          \"slots\": [1, 2, 3],\n"
              "          \"weights\": [0.5, -2],\n"
              "          \"target\": \"Spot\",\n"
              "          \"peer\": \"Lamp1\",\n"
              "          \"spot\": \"Room\",\n"
              "          \"shade\": \"dark\"\n"
              "        }\n"
              "      ]\n"
              "    }\n"
              "  ]\n"
              "}\n");
    // Taken before `loadBack`, while the world still holds only one Lamp1.
    const auto before = fields(*world().findObject("Lamp1"));
    const auto again = loadBack(saved.text);
    // Parents come before their children: Room, Spot, Lamp1, which puts Lamp1 at index 2.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(fields(*again[2]), before);
    EXPECT_FALSE(again[2]->getComponent<FieldKinds>()->enabled());
}

TEST_F(SceneWriterTest, ReferencesNameTheirObjectAsTheLoaderFindsIt) {
    writeScene("Names", R"({"objects": [
        {"name": "Holder", "components": [{"type": "FieldKinds", "target": "Room/Spot", "spot": "Spot"}]},
        {"name": "Spot"},
        {"name": "Room", "children": [{"name": "Spot"}]},
        {"name": "Twin"}, {"name": "Twin"}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Names"));
    auto& holder = *world().findObject("Holder")->getComponent<FieldKinds>();
    engine::SceneObject& outside = world().createObject("Outside", &world().addScene("Other"));
    // Both twins answer to the same name, so they are collected by walking the world's objects
    // instead of looked up.
    std::vector<engine::SceneObject*> twins;
    for (engine::SceneObject* o : world().objects()) {
        if (o->name() == "Twin") twins.push_back(o);
    }
    ASSERT_EQ(twins.size(), 2u);
    // The second twin has no name of its own in the file; an object of another scene is not in it.
    holder.peer = nullptr;
    holder.target = twins[1];
    holder.spot = &outside;
    const engine::SceneWriter::Result saved = engine().scenes().saveText("Names");
    // One message for each lost reference, in field order. The null `peer` refers to nothing and
    // so is not reported.
    EXPECT_THAT(
        saved.dropped,
        ElementsAre("object 'Holder': component FieldKinds: field 'target' referred to 'Twin', which "
                    "an earlier object of the same names hides",
                    "object 'Holder': component FieldKinds: field 'spot' referred to 'Outside', which "
                    "the file does not hold"));
    EXPECT_THAT(saved.text, Not(HasSubstr("\"target\"")));

    // Two objects are called Spot. The root one comes first and is written by its bare name, while
    // the nested one needs its path. In the Street scene above, the nested Spot was the only one,
    // so "Spot" was enough there.
    holder.target = world().findObject("Room/Spot");
    holder.spot = world().findObject("Spot");
    const std::string text = engine().scenes().saveText("Names").text;
    EXPECT_THAT(text, HasSubstr("\"target\": \"Room/Spot\", \"spot\": \"Spot\""));
    const auto again = loadBack(text);
    const auto& back = *again[0]->getComponent<FieldKinds>();
    // The name alone would not tell the two Spots apart, so the parent is compared. It also has to
    // be the Room of the new scene, not the one still loaded from the file.
    EXPECT_EQ(back.target->parent(), again[2]);
    EXPECT_EQ(back.spot.get(), again[1]);
}

TEST_F(SceneWriterTest, TheSceneIsSavedAsTheGameHoldsItNow) {
    writeScene("Live", R"({"objects": [
        {"name": "Cart", "position": [10, 0, 0]},
        {"name": "Rider", "position": [12, 1, 0], "components": [{"type": "FieldKinds", "count": 1}]},
        {"name": "Note"}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Live"));
    engine::SceneObject& rider = *world().findObject("Rider");
    // Reparenting keeps the rider's place in the world: at [12, 1, 0] under a cart at [10, 0, 0],
    // its local position becomes [2, 1, 0], which is what the saved text must carry.
    rider.transform().setParent(&world().findObject("Cart")->transform());
    rider.getComponent<FieldKinds>()->count = 5;
    world().destroy(*world().findObject("Note"));
    world().createObject("Spawned");  // made by the game, not by the file
    frame();
    const std::string text = engine().scenes().saveText("Live").text;
    EXPECT_THAT(text, Not(HasSubstr("Note")));
    EXPECT_THAT(text, Not(HasSubstr("Spawned")));
    // The rider is where the game put it: under the cart, which it moved with.
    const auto again = loadBack(text);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]->parent(), again[0]);
    EXPECT_EQ(again[1]->transform().localPosition(), glm::vec3(2, 1, 0));
    EXPECT_EQ(again[1]->getComponent<FieldKinds>()->count, 5);
    // Asking for a scene that is not loaded throws instead of returning an empty text.
    EXPECT_THROW(engine().scenes().saveText("Elsewhere"), std::runtime_error);
}

TEST_F(SceneWriterTest, AValueNoFileCanHoldIsRefusedByName) {
    writeScene("Bad", R"({"objects": [{"name": "Holder", "components": [{"type": "FieldKinds"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Bad"));
    // Set from code because JSON has no way to write infinity, so a scene file could not supply
    // it.
    world().findObject("Holder")->getComponent<FieldKinds>()->speed = std::numeric_limits<float>::infinity();
    // Caught by hand instead of with EXPECT_THROW, since the message matters: it has to lead to
    // the object, the component, the field and the value.
    try {
        engine().scenes().saveText("Bad");
        FAIL() << "an infinite speed was written";
    } catch (const engine::FieldError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr("object 'Holder': component FieldKinds: field 'speed': the value inf"));
    }
}

}  // namespace
