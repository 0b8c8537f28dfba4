#include "engine/ui/CanvasOrder.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/EngineFixture.h"

namespace {

// A HUD with a reward button and a keyed get-in button (each switches a marker off), a notice
// canvas above it, and a modal pause canvas above both, hidden at first.
class ModalCanvas : public tests::EngineFixture {
  protected:
    void SetUp() override {
        writeScene("Modal", R"({"objects": [
            {"name": "RewardMark"}, {"name": "GetInMark"},
            {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
                {"name": "Reward", "components": [{"type": "Button", "label": "Reward", "onClick": [
                    {"target": "RewardMark", "component": "GameObject", "method": "SetActive", "arg": "false"}]}]},
                {"name": "GetIn", "components": [{"type": "Button", "label": "Get in", "key": "e",
                    "anchor": "bottom", "onClick": [
                    {"target": "GetInMark", "component": "GameObject", "method": "SetActive", "arg": "false"}]}]}]},
            {"name": "Notice", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
                {"name": "NoticeText", "components": [{"type": "Text", "text": "Hello"}]}]},
            {"name": "PauseCanvas", "active": false, "components": [{"type": "Canvas", "sortOrder": 20, "modal": true}],
             "children": [
                {"name": "Continue", "components": [{"type": "Button", "label": "Continue", "anchor": "top"}]}]}]})");
        ASSERT_TRUE(engine().scenes().loadNow("Modal"));
        frame();
    }
    engine::SceneObject& find(const char* name) { return *world().findObject(name); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& e : engine::UiLayout(1280, 720).elements(world()))
            if (e.kind != engine::UiElementKind::KeyCap) out.push_back(e.text);
        return out;
    }
    // Tries every way a person presses the two HUD buttons; true for each marker that went.
    std::pair<bool, bool> pressEverything() {
        find("RewardMark").setActive(true);
        find("GetInMark").setActive(true);
        engine().input().pressKey("e");
        engine().input().pointerDown(1, {640, 360});  // the reward button, in the middle
        frame();
        engine().input().pointerUp(1, {640, 360});
        frame();
        frame();
        return {!find("RewardMark").activeSelf(), !find("GetInMark").activeSelf()};
    }
};

TEST_F(ModalCanvas, HidesEveryCanvasBelowItUntilItGoes) {
    EXPECT_EQ(texts(), (std::vector<std::string>{"Reward", "Get in", "Hello"}));
    EXPECT_EQ(engine::CanvasOrder::topModal(world()), nullptr);
    EXPECT_EQ(pressEverything(), std::make_pair(true, true));

    find("PauseCanvas").setActive(true);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Continue"}));
    EXPECT_EQ(engine::CanvasOrder::topModal(world()), find("PauseCanvas").getComponent<engine::Canvas>());
    for (const char* below : {"Reward", "GetIn", "NoticeText"})
        EXPECT_TRUE(engine::CanvasOrder::hidden(find(below))) << below;
    EXPECT_FALSE(engine::CanvasOrder::hidden(find("Continue")));
    EXPECT_FALSE(find("Reward").getComponent<engine::Button>()->pressable());
    EXPECT_TRUE(find("Continue").getComponent<engine::Button>()->pressable());
    // Neither a tap, nor the key, nor a click queued by a script reaches a hidden button.
    EXPECT_EQ(pressEverything(), std::make_pair(false, false));
    engine().ui().queueClick(*find("Reward").getComponent<engine::Button>());
    frame();
    EXPECT_TRUE(find("RewardMark").activeSelf());

    find("PauseCanvas").setActive(false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Reward", "Get in", "Hello"}));
    EXPECT_EQ(pressEverything(), std::make_pair(true, true));
}

// A modal canvas hides only what is drawn before it: a canvas of a higher sort order shows over
// it (the settings over the pause), and of two modal canvases the later one hides the other.
TEST_F(ModalCanvas, OnlyWhatIsDrawnBeforeItHides) {
    find("PauseCanvas").setActive(true);
    find("Notice").getComponent<engine::Canvas>()->sortOrder = 30;
    EXPECT_EQ(texts(), (std::vector<std::string>{"Continue", "Hello"}));
    find("Notice").getComponent<engine::Canvas>()->modal = true;
    EXPECT_EQ(texts(), (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(engine::CanvasOrder::topModal(world()), find("Notice").getComponent<engine::Canvas>());
    // An object under no canvas is hidden by none.
    world().createObject("Loose");
    EXPECT_FALSE(engine::CanvasOrder::hidden(find("Loose")));
}

// What a press lands on at a point: the pressable button on top there; a panel or a button drawn
// over it covers it, a text does not.
TEST_F(ModalCanvas, APressLandsOnlyOnTheButtonAPersonSeesThere) {
    using engine::UiElement;
    using engine::UiElementKind;
    auto* reward = find("Reward").getComponent<engine::Button>();
    auto* getIn = find("GetIn").getComponent<engine::Button>();
    const auto element = [](UiElementKind kind, engine::UiRect rect, engine::Button* b) {
        UiElement e;
        e.kind = kind;
        e.rect = rect;
        e.button = b;
        return e;
    };
    const UiElement button = element(UiElementKind::Button, {100, 100, 200, 50}, reward);
    const UiElement other = element(UiElementKind::Button, {250, 100, 200, 50}, getIn);
    const UiElement text = element(UiElementKind::Text, {100, 100, 200, 50}, nullptr);
    const UiElement panel = element(UiElementKind::Panel, {250, 100, 200, 50}, nullptr);
    struct Case {
        const char* what;
        std::vector<UiElement> elements;
        glm::vec2 at;
        engine::Button* expected;
    };
    const Case cases[] = {
        {"on it", {button}, {150, 120}, reward},
        {"beside it", {button}, {50, 50}, nullptr},
        {"a text over it", {button, text}, {150, 120}, reward},
        {"a panel over it", {button, panel}, {260, 120}, nullptr},
        {"a button over it", {button, other}, {260, 120}, getIn},
        {"it over a panel", {panel, button}, {260, 120}, reward},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::UiLayout::buttonAt(c.elements, c.at), c.expected) << c.what;
    find("PauseCanvas").setActive(true);
    EXPECT_EQ(engine::UiLayout::buttonAt({button}, {150, 120}), nullptr) << "under the pause";
}

}  // namespace
