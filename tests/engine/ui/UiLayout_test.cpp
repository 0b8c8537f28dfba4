/*
 * Checks how UiLayout turns anchored widgets into screen rectangles and a scene's canvases into an
 * ordered list of elements to draw. The placement test feeds a table straight to place(), while
 * the scene tests write a JSON scene, load it and read the list that elements() builds from the
 * world. Those tests then change objects, components or the input device and ask again. The layout
 * object itself stays the same, so each new answer must come from the current world. The last test
 * covers the key names shown on button caps.
 */
#include "engine/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::UiLayout;
using engine::UiRect;

// Offsets and sizes are reference pixels of 1280x720; anchors pin the matching corner or edge.
TEST(UiLayout, AnchorsPinWidgetsToTheScreenEdgesAtAnySize) {
    struct Case {
        // Spelled as in the "anchor" field of a scene file and turned into the enum in the loop
        // below.
        const char* anchor;
        int w, h;
        UiRect expected;
    };
    // One offset serves all anchors, and its signs do not flip with the edge: negative x moves
    // left and positive y moves down. That is why the left anchors expect x = -20 and the bottom
    // ones y = 720 - 56 + 20 = 684, partly off the screen.
    const glm::vec2 offset{-20, 20};
    const glm::vec2 size{230, 56};
    // The scale is the screen height over 720. For top-right at 3840x2160 it is 3, so x = 3840 - 3
    // * 20 - 3 * 230 = 3090. Centred axes halve the free space first: x = (1280 - 230) / 2 - 20 =
    // 505 and y = (720 - 56) / 2 + 20 = 352.
    const Case cases[] = {
        {"top-right", 1280, 720, {1030, 20, 230, 56}},
        {"top-right", 3840, 2160, {3090, 60, 690, 168}},                      // 4K: three times the reference
        {"top-right", 854, 480, {687.3333f, 13.3333f, 153.3333f, 37.3333f}},  // a 480-pixel-high phone
        {"bottom-right", 854, 480, {687.3333f, 456, 153.3333f, 37.3333f}},
        {"top-left", 1280, 720, {-20, 20, 230, 56}},
        {"bottom-right", 1280, 720, {1030, 684, 230, 56}},
        {"center", 1280, 720, {505, 352, 230, 56}},
        {"bottom", 1280, 720, {505, 684, 230, 56}},
        {"top", 1280, 720, {505, 20, 230, 56}},
        {"left", 1280, 720, {-20, 352, 230, 56}},
        {"right", 1280, 720, {1030, 352, 230, 56}},
        {"bottom-left", 1280, 720, {-20, 684, 230, 56}},
        // A wide screen: the scale follows the height, the right edge stays the right edge.
        {"top-right", 2560, 720, {2310, 20, 230, 56}},
    };
    for (const Case& c : cases) {
        // The parsed anchor is dereferenced unchecked, so a new row must use a name that parseEnum
        // knows.
        const UiRect r =
            UiLayout(c.w, c.h).place(*engine::parseEnum<engine::UiAnchor>(c.anchor), offset, size);
        // The 480-high rows scale by two thirds and are written to four decimals, so the
        // comparison needs a tolerance.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.anchor << " " << c.w;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.anchor << " " << c.w;
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f) << c.anchor << " " << c.w;
        EXPECT_NEAR(r.h, c.expected.h, 1e-3f) << c.anchor << " " << c.w;
    }
}

// GoogleTest wants one fixture class per suite, so the tests that need an engine get a suite name
// apart from the plain UiLayout one.
class UiLayoutScene : public tests::EngineFixture {};

// Front is written first but has the higher sort order, so its text must come last. Loose has no
// canvas above it and must not appear at all.
TEST_F(UiLayoutScene, CanvasesDrawBySortOrderAndHiddenPanelsHideWhatTheyHold) {
    writeScene("Hud", R"({"objects": [
        {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"name": "Balance", "components": [{"type": "Text", "text": "1,000", "fontSize": 34}]}]},
        {"name": "Back", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Notice", "components": [{"type": "Panel"}], "children": [
                {"name": "NoticeText", "components": [{"type": "Text", "text": "No reward"}]}]},
            {"name": "Reward", "components": [{"type": "Button", "label": "Watch", "interactable": false}]}]},
        {"name": "Loose", "components": [{"type": "Text", "text": "not on a canvas"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    const UiLayout layout(2560, 1440);
    // Lays the world out afresh at each call, so it can be compared before and after a change. A
    // panel is listed by its kind instead of its text.
    auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& e : layout.elements(world()))
            out.push_back(e.kind == engine::UiElementKind::Panel ? "panel" : e.text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"panel", "No reward", "Watch", "1,000"}));
    const auto elements = layout.elements(world());
    // The last element is Balance: 34 * 1440 / 720 = 68.
    EXPECT_FLOAT_EQ(elements.back().fontSize, 68);  // scaled with the screen
    // Watch is not interactable, yet it is still listed and still carries its button.
    EXPECT_NE(elements[2].button, nullptr);
    world().findObject("Notice")->setActive(false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Watch", "1,000"}));
}

// A shown, pressable button with a key shows that key's cap on its face, for the device the player
// last played with: beside the label on a wide button, under it on a square one; a button without
// a key, a hidden one, one that cannot be pressed and any on a touch screen show none.
TEST_F(UiLayoutScene, AKeyedButtonThatCanBePressedShowsItsKeyOnItsFace) {
    writeScene("Hud", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "GetIn", "components": [{"type": "Button", "label": "Get in", "key": "e",
                                              "anchor": "bottom", "offset": [0, -40], "size": [200, 50]}]},
            {"name": "Jump", "components": [{"type": "Button", "label": "Jump", "key": "space",
                                             "size": [110, 110]}]},
            {"name": "Plain", "components": [{"type": "Button", "label": "Menu"}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    const UiLayout layout(1280, 720);
    auto caps = [&] {
        std::vector<std::string> out;
        for (const auto& e : layout.elements(world())) {
            if (e.kind == engine::UiElementKind::KeyCap) out.push_back(e.text);
        }
        return out;
    };
    // Shared edges count as inside here, and in the next helper they do not count as overlap, so a
    // cap may touch its label or the button's border.
    const auto inside = [](const engine::UiRect& in, const engine::UiRect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
    };
    const auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    EXPECT_EQ(caps(), (std::vector<std::string>{"E", "Space"}));
    const auto elements = layout.elements(world());
    // The indices below rely on this order: GetIn, its cap, Jump, its cap, Plain.
    ASSERT_EQ(elements.size(), 5u);
    // Each cap right after its button, on its face and clear of its label; wide: beside, square: under.
    for (const std::size_t face : {0u, 2u}) {
        const auto& button = elements[face];
        const auto& cap = elements[face + 1];
        EXPECT_EQ(cap.button, button.button);
        EXPECT_TRUE(inside(cap.rect, button.rect)) << button.text;
        EXPECT_TRUE(inside(button.textRect, button.rect)) << button.text;
        EXPECT_FALSE(overlap(cap.rect, button.textRect)) << button.text;
    }
    // The cap starts where the label's box ends or later; the one pixel of slack lets the two
    // touch despite the strict comparison.
    EXPECT_GT(elements[1].rect.x, elements[0].textRect.x + elements[0].textRect.w - 1);
    EXPECT_GT(elements[3].rect.y, elements[2].textRect.y + elements[2].textRect.h - 1);
    EXPECT_EQ(elements[4].textRect, elements[4].rect) << "a button without a key keeps its whole face";

    // The keys in the scene stay "e" and "space"; only the names on the caps change with the
    // device.
    engine().input().noteDevice(engine::InputDevice::Pad);
    EXPECT_EQ(caps(), (std::vector<std::string>{"X", "A"}));
    engine().input().noteDevice(engine::InputDevice::Touch);
    EXPECT_TRUE(caps().empty());
    // Leaves touch first, as otherwise the empty list below would prove nothing about the two
    // buttons.
    engine().input().noteDevice(engine::InputDevice::KeyboardMouse);
    world().findObject("Jump")->getComponent<engine::Button>()->interactable = false;
    world().findObject("GetIn")->setActive(false);
    EXPECT_TRUE(caps().empty());
    // Only E returns, because Jump is still not interactable.
    world().findObject("GetIn")->setActive(true);
    EXPECT_EQ(caps(), (std::vector<std::string>{"E"}));
}

// Canvases switched on and off, added, copied and destroyed while the scene runs draw in load
// order among equal sort orders, whatever order they were switched on in; a canvas inside another
// object with a canvas, switched on or not, draws only as part of it.
TEST_F(UiLayoutScene, CanvasesThatComeAndGoKeepLoadOrderAndNesting) {
    writeScene("Hud", R"({"objects": [
        {"name": "Early", "components": [{"type": "Text", "text": "early"}]},
        {"name": "A", "active": false, "components": [{"type": "Canvas"}], "children": [
            {"name": "AText", "components": [{"type": "Text", "text": "a"}]}]},
        {"name": "B", "components": [{"type": "Canvas"}, {"type": "Text", "text": "b"}], "children": [
            {"name": "Inner", "components": [{"type": "Canvas", "sortOrder": -5},
                                             {"type": "Text", "text": "inner"}]},
            {"name": "BText", "components": [{"type": "Text", "text": "b2"}]}]},
        {"name": "C", "components": [{"type": "Canvas", "enabled": false}], "children": [
            {"name": "CText", "components": [{"type": "Text", "text": "c"}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    auto canvasOf = [&](const char* name) {
        return world().findObject(name)->getComponent<engine::Canvas>();
    };
    using Texts = std::vector<std::string>;
    // Steps build on one another: each expected list includes the effect of all earlier actions,
    // so inserting or moving a row changes those after it.
    struct Step {
        const char* what;
        // Runs in the loop, not while the table is built, so objects are looked up in the state
        // the earlier steps left.
        std::function<void()> act;
        Texts expected;
    };
    // Inner's sort order of -5 does not move it ahead of "b", since it is drawn as part of B.
    const Step steps[] = {
        {"as loaded", [] {}, {"b", "inner", "b2"}},
        {"a canvas switched on later still draws in load order",
         [&] { world().findObject("A")->setActive(true); },
         {"a", "b", "inner", "b2"}},
        {"an enabled canvas component",
         [&] { canvasOf("C")->setEnabled(true); },
         {"a", "b", "inner", "b2", "c"}},
        {"a canvas added to an earlier object",
         [&] { world().findObject("Early")->addComponent<engine::Canvas>(); },
         {"early", "a", "b", "inner", "b2", "c"}},
        {"a lower sort order first",
         [&] { canvasOf("C")->sortOrder = -1; },
         {"c", "early", "a", "b", "inner", "b2"}},
        {"a disabled outer canvas still holds the inner one",
         [&] { canvasOf("B")->setEnabled(false); },
         {"c", "early", "a"}},
        {"destroyed, gone in the same frame",
         [&] { world().destroy(*world().findObject("A")); },
         {"c", "early"}},
        {"and after it", [&] { frame(); }, {"c", "early"}},
        {"a copy draws after what was loaded",
         [&] {
             // Back to 0 before copying, so that the original and its copy tie with the other
             // canvases and load order alone decides.
             canvasOf("C")->sortOrder = 0;
             canvasOf("B")->setEnabled(true);
             world().instantiate(*world().findObject("C"), {}, {1, 0, 0, 0});
         },
         {"early", "b", "inner", "b2", "c", "c"}},
        {"a canvas component destroyed",
         [&] { world().destroy(*canvasOf("Early")); },
         {"b", "inner", "b2", "c", "c"}},
    };
    const UiLayout layout(1280, 720);
    for (const Step& step : steps) {
        // No frame runs between the action and the layout, except in the step that calls frame(),
        // so every change must show at once.
        step.act();
        Texts texts;
        for (const auto& e : layout.elements(world())) texts.push_back(e.text);
        EXPECT_EQ(texts, step.expected) << step.what;
    }
}

// The first letter is raised and the rest left alone, as "left shift" shows, while "escape" is
// shortened.
TEST(ButtonKeyCap, KeyNamesShowAsOnAKeyCap) {
    EXPECT_EQ(engine::Button::keyCap("e"), "E");
    EXPECT_EQ(engine::Button::keyCap("space"), "Space");
    EXPECT_EQ(engine::Button::keyCap("escape"), "Esc");
    EXPECT_EQ(engine::Button::keyCap("f1"), "F1");
    EXPECT_EQ(engine::Button::keyCap("left shift"), "Left shift");
}

}  // namespace
