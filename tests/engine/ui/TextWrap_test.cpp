#include "engine/ui/TextWrap.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Every character is 10 wide.
float width(std::string_view s) {
    return static_cast<float>(s.size()) * 10;
}

TEST(TextWrap, BreaksAtSpacesToFitTheWidth) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
    };
    const Case cases[] = {
        {"No reward video right now.", 1000, {"No reward video right now."}},
        {"No reward video right now.", 120, {"No reward", "video right", "now."}},
        // A word wider than the width stands alone rather than being cut.
        {"Unaffordable car", 50, {"Unaffordable", "car"}},
        {"one\ntwo three", 1000, {"one", "two three"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::TextWrap::lines(c.text, c.width, width), c.lines) << c.text;
}

}  // namespace
