// CleanupScene runs the furnishing cleanup on every interior display of the loaded scenes (an
// additive one included) and touches nothing else.

#include "game/world/CleanUpAll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/furnishing/InteriorDisplay.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Bulb is a grandchild of Sofa, which shows that removal reaches below the direct children. Table
// has a child but no InteriorDisplay, so its Vase must survive.
const char* const kRooms = R"({ "objects": [
    { "name": "Cleaner", "components": [ { "type": "CleanUpAll" } ] },
    { "name": "Sofa", "components": [ { "type": "InteriorDisplay" } ],
      "children": [ { "name": "Cushion" }, { "name": "Lamp", "children": [ { "name": "Bulb" } ] } ] },
    { "name": "Shelf", "components": [ { "type": "InteriorDisplay" } ], "children": [ { "name": "Book" } ] },
    { "name": "Table", "children": [ { "name": "Vase" } ] }
  ] })";
const char* const kAnnex = R"({ "objects": [
    { "name": "Cabinet", "components": [ { "type": "InteriorDisplay" } ], "children": [ { "name": "Drawer" } ] }
  ] })";
const char* const kBare = R"({ "objects": [
    { "name": "Cleaner", "components": [ { "type": "CleanUpAll" } ] },
    { "name": "Table", "children": [ { "name": "Vase" } ] }
  ] })";

class CleanUpAllTest : public SmallSceneFixture {
  protected:
    // Only writes the scenes; each test starts the one it needs.
    void SetUp() override {
        writeScene("Rooms", kRooms);
        writeScene("Annex", kAnnex);
        writeScene("Bare", kBare);
    }
    // As a UI element does: by the method's name.
    void cleanup() {
        // The method is found by its string at run time, so renaming it in the class without
        // changing its registered name would show up here and not at compile time.
        engine::TypeRegistry::call(*object("Cleaner").getComponent("CleanUpAll"), "CleanupScene");
    }
    // Reads the display's own counter, which tells a cleanup that found nothing to remove from one
    // that never ran.
    int cleanups(const std::string& display) {
        return object(display).getComponent<packages::InteriorDisplay>()->cleanupCount;
    }
    // Keeps the world's order and any repeated names, so comparing two lists also notices a
    // reordering or a duplicate.
    std::vector<std::string> liveNames() {
        std::vector<std::string> names;
        for (const auto& o : engine().world().objects())
            if (o->isAlive() && !o->destroyQueued()) names.push_back(o->name());
        return names;
    }
};

TEST_F(CleanUpAllTest, EveryDisplayOfEveryLoadedSceneLosesItsPropsOnce) {
    start("Rooms");
    // Loaded on top of Rooms over several frames; the check for Cabinet makes sure it has arrived
    // before the cleanup runs.
    engine().scenes().loadAsync("Annex");
    frames(3);
    ASSERT_NE(find("Cabinet"), nullptr);

    cleanup();
    // Gives queued destruction a frame to take effect before the props are looked up.
    frame();
    for (const char* display : {"Sofa", "Shelf", "Cabinet"}) EXPECT_EQ(cleanups(display), 1) << display;
    for (const char* prop : {"Cushion", "Lamp", "Bulb", "Book", "Drawer"})
        EXPECT_EQ(find(prop), nullptr) << prop << " is still there";
    for (const char* kept : {"Cleaner", "Sofa", "Shelf", "Cabinet", "Table", "Table/Vase"})
        EXPECT_NE(find(kept), nullptr) << kept << " went too";

    // With the props gone, a second run still reaches each display, so the counters go from 1 to 2
    // while the list of objects stays the same.
    const auto before = liveNames();
    cleanup();
    frame();
    for (const char* display : {"Sofa", "Shelf", "Cabinet"}) EXPECT_EQ(cleanups(display), 2) << display;
    EXPECT_EQ(liveNames(), before);
}

TEST_F(CleanUpAllTest, WithoutDisplaysItChangesNothing) {
    start("Bare");
    frame();
    // Taken after the first frame, so that changes made while the scene starts up are not blamed
    // on the cleanup.
    const auto before = liveNames();
    cleanup();
    frames(2);
    EXPECT_EQ(liveNames(), before);
    EXPECT_FALSE(engine().log().contains("failed"));
}

}  // namespace
}  // namespace game::testing
