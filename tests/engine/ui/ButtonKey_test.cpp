#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

// Two buttons on the key "e" switch marker objects off; which marker went tells which was pressed.
class ButtonKey : public tests::EngineFixture {
  protected:
    void SetUp() override {
        writeScene("Keys", R"({"objects": [
            {"name": "MarkA"}, {"name": "MarkB"},
            {"name": "Hud", "children": [
                {"name": "A", "active": false, "components": [{"type": "Button", "key": "e", "onClick": [
                    {"target": "MarkA", "component": "GameObject", "method": "SetActive", "arg": "false"}]}]},
                {"name": "B", "active": false, "components": [{"type": "Button", "key": "e", "onClick": [
                    {"target": "MarkB", "component": "GameObject", "method": "SetActive", "arg": "false"}]}]},
                {"name": "Odd", "components": [{"type": "Button", "key": "no such key"}]}]}]})");
        ASSERT_TRUE(engine().scenes().loadNow("Keys"));
        frame();
    }
    // Finds hidden objects too, but dereferences the result, so the name must be in the scene.
    engine::SceneObject& find(const char* name) { return *world().findObject(name); }
    void pressE() {
        engine().input().pressKey("e");
        frame();
    }
};

TEST_F(ButtonKey, TheKeyPressesTheShownButtonOnly) {
    pressE();  // nothing shown on the key: nothing happens
    EXPECT_TRUE(find("MarkA").activeSelf());
    EXPECT_TRUE(find("MarkB").activeSelf());

    find("B").setActive(true);
    pressE();
    EXPECT_TRUE(find("MarkA").activeSelf());
    EXPECT_FALSE(find("MarkB").activeSelf());
}

TEST_F(ButtonKey, OfTwoShownTheOneShownFirstWinsAndAHiddenOneIsSkipped) {
    // B is shown before A although A stands first in the scene, so the order of showing is what
    // decides.
    find("B").setActive(true);
    find("A").setActive(true);
    pressE();
    EXPECT_TRUE(find("MarkA").activeSelf());
    EXPECT_FALSE(find("MarkB").activeSelf());

    // Back on after the first press, or the last check could not tell that B was skipped.
    find("MarkB").setActive(true);
    find("B").setActive(false);
    pressE();
    EXPECT_FALSE(find("MarkA").activeSelf());
    EXPECT_TRUE(find("MarkB").activeSelf());
}

// The press of a key that a shown button took is that button's: the game's own readers of the key
// (the pause reads Escape, the walker Space) do not see it in that frame.
TEST_F(ButtonKey, APressAButtonTookReachesNothingElse) {
    pressE();
    EXPECT_TRUE(engine().input().getKeyDown("e")) << "no button on the key: the press is the game's";
    find("A").setActive(true);
    pressE();
    EXPECT_FALSE(find("MarkA").activeSelf());
    EXPECT_FALSE(engine().input().getKeyDown("e"));
}

TEST_F(ButtonKey, AnUnknownKeyNameIsLogged) {
    EXPECT_TRUE(engine().log().contains("unknown key 'no such key'"));
}

}  // namespace
