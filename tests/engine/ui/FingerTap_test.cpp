/*
 * Feeds finger presses, moves and lifts into the input by pointer id and checks when they count as
 * a click on a button. The click switches a marker object off, and the tests read that marker some
 * frames after the lift. One test covers where a tap starts and ends, the other a second finger
 * working beside one that holds a stick.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

// A button in the middle of a 1280x720 screen (560..720 x 340..380) that switches a marker off.
class FingerTap : public tests::EngineFixture {
  protected:
    void SetUp() override {
        writeScene("Tap", R"({"objects": [
            {"name": "Mark"},
            {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "Go", "components": [{"type": "Button", "onClick": [
                    {"target": "Mark", "component": "GameObject", "method": "SetActive", "arg": "false"}]}]}]}]})");
        ASSERT_TRUE(engine().scenes().loadNow("Tap"));
        frame();
    }
    // The marker stays off after a click, so it has to be switched on again before the next tap is
    // judged.
    bool pressed() { return !world().findObject("Mark")->activeSelf(); }
    engine::Input& in() { return engine().input(); }
};

TEST_F(FingerTap, ATapPressesOnlyWhenItStartsAndEndsOnTheButton) {
    struct Case {
        const char* what;
        glm::vec2 down, up;
        bool sameFrame;
        bool presses;
    };
    const Case cases[] = {
        {"tap on it", {640, 360}, {645, 362}, false, true},
        {"tap within one frame", {640, 360}, {640, 360}, true, true},
        {"slid off before lifting", {640, 360}, {900, 360}, false, false},
        {"slid onto it from elsewhere", {900, 360}, {640, 360}, false, false},
    };
    for (const Case& c : cases) {
        world().findObject("Mark")->setActive(true);
        in().pointerDown(3, c.down);
        // Without this frame the press and the lift both arrive before the next one runs, and the
        // tap must still count.
        if (!c.sameFrame) frame();
        in().pointerUp(3, c.up);
        frame();
        frame();
        EXPECT_EQ(pressed(), c.presses) << c.what;
    }
}

TEST_F(FingerTap, OneThumbOnAStickAnotherTapsAndAHiddenButtonIsNotPressed) {
    in().addStick("Move X", "Move Y", engine::StickSide::Left);
    const auto stick = engine::OnScreenStick::place(engine::StickSide::Left, 1280, 720);
    in().pointerDown(0, stick.center);
    frame();
    // Screen y grows downwards, so minus one radius pushes the stick fully up, which the axis
    // reports as positive.
    in().pointerMove(0, stick.center + glm::vec2(0, -stick.radius));
    in().pointerDown(1, {640, 360});
    frame();
    EXPECT_GT(in().getAxis("Move Y"), 0.9f);
    in().pointerUp(1, {640, 360});
    frame();
    frame();
    EXPECT_TRUE(pressed());
    EXPECT_GT(in().getAxis("Move Y"), 0.9f);  // the stick still held by the first thumb

    world().findObject("Mark")->setActive(true);
    world().findObject("Go")->setActive(false);
    in().pointerDown(2, {640, 360});
    frame();
    in().pointerUp(2, {640, 360});
    frame();
    frame();
    EXPECT_FALSE(pressed());
}

}  // namespace
