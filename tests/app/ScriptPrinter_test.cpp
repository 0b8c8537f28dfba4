/*
 * Pins down, character by character, the lines that a script prints for labels and widgets. Each
 * case builds one value by hand and compares the whole line, so a change to the order, spacing or
 * number format breaks these tests.
 */
#include "app/script/ScriptPrinter.h"

#include <gtest/gtest.h>

namespace {

using engine::GuiLabel;

TEST(ScriptPrinterLabels, EachLabelPrintsItsRectangleStyleAndText) {
    struct Case {
        GuiLabel label;
        const char* line;
    };
    // Numbers come out in short plain form, so 1e6f prints as 1000000 and not with an exponent.
    // Quotes and backslashes in the text gain a backslash, an empty text stays as a pair of
    // quotes, and the alignment follows the text.
    const Case cases[] = {
        {{0, 0, 1920, 21, "20.0 ms (50 fps)", {54, "upper-left", {0, 0, 0.5f, 1}}},
         R"x(  0 0 1920 21 size=54 color=0,0,0.5,1 "20.0 ms (50 fps)" align=upper-left)x"},
        {{12.5f, -3, 0.25f, 1e6f, "", {14, "middle-center", {1, 1, 1, 1}}},
         R"x(  12.5 -3 0.25 1000000 size=14 color=1,1,1,1 "" align=middle-center)x"},
        {{100, 200, 300, 40, R"x(say "hi" \ bye)x", {0, "lower-right", {0.2f, 0.4f, 0.6f, 0.25f}}},
         R"x(  100 200 300 40 size=0 color=0.2,0.4,0.6,0.25 "say \"hi\" \\ bye" align=lower-right)x"},
        {{0, 0, 1280, 14, "Infinity ms (NaN fps)", {36, "upper-center", {0, 0, 0, 0}}},
         R"x(  0 0 1280 14 size=36 color=0,0,0,0 "Infinity ms (NaN fps)" align=upper-center)x"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::ScriptPrinter::labelLine(c.label), c.line);
}

TEST(ScriptPrinterWidgets, EachWidgetPrintsItsRectangleTextAndKind) {
    using app::ScreenWidgetKind;
    struct Case {
        app::ScreenWidget widget;
        const char* line;
    };
    // Widgets share the number and quoting rules of labels but end in the name of their kind.
    // 13.333333f keeps all its digits.
    const Case cases[] = {
        {{{1140, 580, 110, 110}, "Jump", ScreenWidgetKind::Button}, R"x(  1140 580 110 110 "Jump" button)x"},
        {{{13.333333f, 0.5f, 0, 0}, "", ScreenWidgetKind::Panel}, R"x(  13.333333 0.5 0 0 "" panel)x"},
        {{{-2, 3, 4, 5}, R"x(a "b" \ c)x", ScreenWidgetKind::Text}, R"x(  -2 3 4 5 "a \"b\" \\ c" text)x"},
        {{{0, 0, 1, 1}, "E", ScreenWidgetKind::Prompt}, R"x(  0 0 1 1 "E" prompt)x"},
        {{{0, 0, 1, 1}, "", ScreenWidgetKind::Stick}, R"x(  0 0 1 1 "" stick)x"},
        {{{0, 0, 1, 1}, "Test ad: video", ScreenWidgetKind::Image}, R"x(  0 0 1 1 "Test ad: video" image)x"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::ScriptPrinter::widgetLine(c.widget), c.line);
}

}  // namespace
