#include "engine/input/sdl/PadMapping.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

namespace {

using engine::PadButton;
using engine::PadMapping;

// A keyed button on screen shows, for a pad, the letter of the face button that presses its key.
TEST(PadMapping, FaceButtonsPressContextJumpAndPauseStartPauses) {
    struct Case {
        PadButton button;
        const char* key;  // null: the game leaves it alone
        const char* cap;  // what a button on that key shows to a pad player
    };
    const Case cases[] = {
        {PadButton::South, "space", "A"},  {PadButton::West, "e", "X"},     {PadButton::East, "escape", "B"},
        {PadButton::Start, "escape", "B"}, {PadButton::North, nullptr, ""}, {PadButton::Back, nullptr, ""},
        {PadButton::Other, nullptr, ""},
    };
    for (const Case& c : cases) {
        const auto key = PadMapping::keyFor(c.button);
        if (c.key) {
            EXPECT_EQ(key, c.key) << static_cast<int>(c.button);
            EXPECT_EQ(engine::Button::keyCap(c.key, engine::InputDevice::Pad), c.cap) << c.key;
        } else {
            EXPECT_FALSE(key) << static_cast<int>(c.button);
        }
    }
}

TEST(PadMapping, SticksHaveADeadZoneUpIsPositiveAndFullTravelIsOne) {
    struct Case {
        std::int16_t x, y;
        float ex, ey;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          // at rest
        {3000, -3000, 0, 0},   // a worn pad's drift stays inside the dead zone
        {32767, 0, 1, 0},      // full right
        {-32768, 0, -1, 0},    // full left (the raw range is one longer that way)
        {0, -32768, 0, 1},     // pushed away: up
        {0, 32767, 0, -1},     // pulled back: down
        {0, 19660, 0, -0.5f},  // 0.6 of the travel: half way between the dead zone and the end
    };
    for (const Case& c : cases) {
        const glm::vec2 v = PadMapping::stick(c.x, c.y);
        EXPECT_NEAR(v.x, c.ex, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.ey, 0.01f) << c.x << "," << c.y;
    }
}

}  // namespace
