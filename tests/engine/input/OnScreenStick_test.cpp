/*
 * Checks the on-screen sticks and the pointer reports that drive them, with no window or device.
 * Input holds the reports until beginFrame(), which works out the pointers and the stick axes for
 * the frame, so a test calls it after its reports and before it reads. Expected positions come
 * from OnScreenStick::place(), with y growing downwards on the screen but upwards on the axis.
 */
#include "engine/input/OnScreenStick.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::OnScreenStick;
using engine::Pointer;

class StickTest : public ::testing::Test {
  protected:
    Input input;
    // input has to be declared above these two, since members are initialised in order and both
    // call it. The results are kept because removeStick() takes one.
    int move = input.addStick("Move X", "Move Y", engine::StickSide::Left);
    int look = input.addStick("Camera X", "Camera Y", engine::StickSide::Right);
    glm::vec2 centre(const char* side) {
        // Input is given no screen size in these tests, so these places only match if it lays its
        // sticks out for 1280 by 720.
        return OnScreenStick::place(*engine::parseEnum<engine::StickSide>(side), 1280, 720).center;
    }
    float radius() { return OnScreenStick::place(engine::StickSide::Left, 1280, 720).radius; }
};

TEST_F(StickTest, ADragOnTheBaseMovesItsAxesUntilLetGo) {
    const glm::vec2 c = centre("left");
    // The press is 10 pixels off the centre, but the axis is measured from the centre of the base,
    // so the move below gives half, not half less those 10 pixels.
    input.pointerDown(3, c + glm::vec2(10, 0));
    input.beginFrame();
    // Half the radius to the right and a quarter up.
    input.pointerMove(3, c + glm::vec2(radius() * 0.5f, -radius() * 0.25f));
    input.beginFrame();
    EXPECT_NEAR(input.getAxis("Move X"), 0.5f, 1e-4f);
    EXPECT_NEAR(input.getAxis("Move Y"), 0.25f, 1e-4f);
    EXPECT_EQ(input.getAxis("Camera X"), 0);
    // Far beyond the rim the value stays on the unit circle.
    input.pointerMove(3, c + glm::vec2(0, radius() * 5));
    input.beginFrame();
    EXPECT_NEAR(input.getAxis("Move Y"), -1.0f, 1e-4f);
    input.pointerUp(3, c);
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Move Y"), 0);
}

TEST_F(StickTest, TwoFingersDriveTwoSticksAndAPressElsewhereDrivesNone) {
    input.pointerDown(1, centre("left") + glm::vec2(radius(), 0));
    input.pointerDown(2, centre("right") + glm::vec2(0, radius()));
    input.pointerDown(Pointer::kMouse, {640, 100});
    input.beginFrame();
    EXPECT_NEAR(input.getAxis("Move X"), 1, 1e-4f);
    EXPECT_NEAR(input.getAxis("Camera Y"), -1, 1e-4f);
    // A finger that went down away from a stick does not take it over when it slides onto it.
    input.pointerUp(1, centre("left"));
    input.pointerMove(Pointer::kMouse, centre("left") + glm::vec2(radius(), 0));
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Move X"), 0);
}

TEST_F(StickTest, SticksAddToWhatScriptsHoldAndGoWithTheirComponent) {
    input.setAxis("Camera X", 0.25f);
    input.pointerDown(1, centre("right") + glm::vec2(radius() * 0.5f, 0));
    input.beginFrame();
    // 0.25 from setAxis() plus 0.5 from the finger at half the radius.
    EXPECT_NEAR(input.getAxis("Camera X"), 0.75f, 1e-4f);
    // Takes effect at once, without beginFrame(), and leaves what setAxis() holds.
    input.removeStick(look);
    EXPECT_NEAR(input.getAxis("Camera X"), 0.25f, 1e-4f);
    EXPECT_EQ(input.sticks().size(), 1u);
}

TEST(Pointers, ReportsTakeEffectAtTheNextFrameWithTheirPressAndRelease) {
    Input input;
    input.pointerDown(7, {10, 20});
    EXPECT_EQ(input.pointer(7), nullptr);
    input.beginFrame();
    ASSERT_NE(input.pointer(7), nullptr);
    EXPECT_TRUE(input.pointer(7)->pressed);
    EXPECT_TRUE(input.pointer(7)->held);
    input.beginFrame();
    EXPECT_FALSE(input.pointer(7)->pressed);
    // A tap within one frame is both pressed and released, then gone.
    input.pointerUp(7, {12, 20});
    input.pointerDown(8, {0, 0});
    input.pointerUp(8, {0, 0});
    input.beginFrame();
    EXPECT_TRUE(input.pointer(7)->released);
    EXPECT_TRUE(input.pointer(8)->pressed && input.pointer(8)->released && !input.pointer(8)->held);
    // A released pointer can be read for one frame, then the lookup gives null again.
    input.beginFrame();
    EXPECT_EQ(input.pointer(7), nullptr);
    EXPECT_EQ(input.pointer(8), nullptr);
}

}  // namespace
