/*
 * Checks how a screen size is read from text: one table of inputs runs through both parse and
 * problem, which must agree, so that a text parse refuses gets a message and a text it accepts
 * gets an empty one.
 */
#include "app/ScreenSize.h"

#include <gtest/gtest.h>

namespace {

using app::ScreenSize;

TEST(ScreenSize, ParsesOnlyTwoPlainSizes) {
    struct Case {
        const char* text;
        int width;  // 0: rejected
        int height;
    };
    // Each side runs from 1 to 8192, so 8192x8192 passes while 8193x720 and 1280x0 fail. Leading
    // zeros are dropped (0640x0480 is 640x480), but a sign, blank, fraction or capital X is
    // refused.
    const Case cases[] = {
        {"1280x720", 1280, 720},
        {"1920x1080", 1920, 1080},
        {"1x1", 1, 1},
        {"8192x8192", 8192, 8192},
        {"3840x2160", 3840, 2160},
        {"0640x0480", 640, 480},
        {"8193x720", 0, 0},
        {"1280x8193", 0, 0},
        {"16384x16384", 0, 0},
        {"0x720", 0, 0},
        {"1280x0", 0, 0},
        {"-1280x720", 0, 0},
        {"+1280x720", 0, 0},
        {" 1280x720", 0, 0},
        {"1280x 720", 0, 0},
        {"1280X720", 0, 0},
        {"1280*720", 0, 0},
        {"1280x720x3", 0, 0},
        {"1280x", 0, 0},
        {"x720", 0, 0},
        {"", 0, 0},
        {"99999999999x720", 0, 0},
        {"1280.5x720", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = ScreenSize::parse(c.text);
        if (c.width == 0) {
            EXPECT_FALSE(size) << "'" << c.text << "'";
            EXPECT_NE(ScreenSize::problem(c.text).find("expected WIDTHxHEIGHT"), std::string::npos);
        } else {
            ASSERT_TRUE(size) << "'" << c.text << "'";
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
            EXPECT_EQ(ScreenSize::problem(c.text), "");
        }
    }
}

}  // namespace
