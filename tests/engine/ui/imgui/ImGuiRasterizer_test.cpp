#include "engine/ui/imgui/ImGuiRasterizer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "engine/core/Image.h"
#include "tests/engine/ui/imgui/ImGuiFrame.h"

namespace engine {
namespace {

using ImGuiRasterizerTest = ImGuiFrame;

using Pixel = Image::Pixel;

TEST_F(ImGuiRasterizerTest, AQuadCoversEachOfItsPixelsOnceAndNoOther) {
    // Half alpha shows a pixel laid twice (a seam along the diagonal) or not at all (a gap).
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.AddRectFilled({10, 8}, {30, 20}, IM_COL32(255, 255, 255, 128));
    });
    Image image(kWidth, kHeight, {0, 0, 0, 0});
    ImGuiRasterizer::draw(data, {0, 0, kWidth, kHeight}, image);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 8 && y < 20;
            EXPECT_EQ(image.at(x, y), inside ? Pixel(128, 128, 128, 128) : Pixel(0, 0, 0, 0))
                << x << "," << y;
        }
    }
}

TEST_F(ImGuiRasterizerTest, QuadsAtASlantCoverThePixelsWhoseCentresLieInThem) {
    // Rows are walked only where the triangles cross them, and a row's inside laid whole where the
    // crossings leave no doubt: no pixel of a quad may be lost at the ends of a row, none laid twice
    // along its diagonal, none lit outside; also for a quad whose corners lie far off the screen.
    struct Case {
        const char* what;
        ImVec2 q[4];
        int least;  // pixels inside at least
    };
    const Case cases[] = {
        {"long and thin", {{2.3f, 3.1f}, {5.2f, 1.7f}, {61.4f, 44.6f}, {58.6f, 46.2f}}, 150},
        {"far corners", {{-9000.3f, 20.7f}, {31.6f, -7000.2f}, {9000.4f, 30.9f}, {33.1f, 8000.5f}}, 2500},
        {"nearly level edges", {{-3.2f, 10.1f}, {70.4f, 10.3f}, {66.1f, 30.6f}, {-1.7f, 30.2f}}, 1000},
    };
    for (const Case& c : cases) {
        const ImDrawData& data = frame([&](ImDrawList& d) {
            d.Flags &= ~ImDrawListFlags_AntiAliasedFill;
            d.AddQuadFilled(c.q[0], c.q[1], c.q[2], c.q[3], IM_COL32(255, 255, 255, 128));
        });
        Image image(kWidth, kHeight, {0, 0, 0, 0});
        ImGuiRasterizer::draw(data, {0, 0, kWidth, kHeight}, image);
        int inside = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                bool in = true;
                for (int i = 0; i < 4; ++i) {
                    const ImVec2 a = c.q[i], b = c.q[(i + 1) % 4];
                    in = in && (double(b.x) - a.x) * (py - a.y) - (double(b.y) - a.y) * (px - a.x) > 0;
                }
                inside += in;
                wrong += image.at(x, y) != (in ? Pixel(128, 128, 128, 128) : Pixel(0, 0, 0, 0));
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_GE(inside, c.least) << c.what;
    }
}

TEST_F(ImGuiRasterizerTest, BlendsOverWhatIsBelowWithColoursMultipliedByAlpha) {
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.AddRectFilled({0, 0}, {40, 40}, IM_COL32(0, 0, 255, 255));
        d.AddRectFilled({20, 20}, {60, 44}, IM_COL32(255, 0, 0, 128));
    });
    Image image(kWidth, kHeight, {0, 0, 0, 0});
    ImGuiRasterizer::draw(data, {0, 0, kWidth, kHeight}, image);
    EXPECT_EQ(image.at(5, 5), Pixel(0, 0, 255, 255));
    EXPECT_EQ(image.at(25, 25), Pixel(128, 0, 127, 255));  // red half over blue
    EXPECT_EQ(image.at(50, 30), Pixel(128, 0, 0, 128));    // red half over nothing
}

TEST_F(ImGuiRasterizerTest, DrawsOnlyInItsAreaAndClearsItFirst) {
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.AddRectFilled({0, 0}, {64, 24}, IM_COL32(0, 255, 0, 255));
    });
    const Pixel old(9, 9, 9, 9);
    Image image(kWidth, kHeight, old);
    ImGuiRasterizer::draw(data, {16, 16, 32, 32}, image);
    EXPECT_EQ(image.at(15, 20), old);                    // beside the area: as it was
    EXPECT_EQ(image.at(20, 15), old);                    // above it
    EXPECT_EQ(image.at(20, 20), Pixel(0, 255, 0, 255));  // in it and in the rectangle
    EXPECT_EQ(image.at(20, 28), Pixel(0, 0, 0, 0));      // in it, below the rectangle: cleared
    EXPECT_EQ(image.at(40, 40), old);
    // An area reaching out of the picture is cut to it.
    ImGuiRasterizer::draw(data, {-10, -10, 200, 200}, image);
    EXPECT_EQ(image.at(63, 0), Pixel(0, 255, 0, 255));
    EXPECT_EQ(image.at(63, 47), Pixel(0, 0, 0, 0));
}

TEST_F(ImGuiRasterizerTest, KeepsToEachCommandsClipRectangle) {
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.PushClipRect({8, 8}, {24, 16});
        d.AddRectFilled({0, 0}, {64, 48}, IM_COL32(255, 255, 255, 255));
        d.PopClipRect();
    });
    Image image(kWidth, kHeight, {0, 0, 0, 0});
    ImGuiRasterizer::draw(data, {0, 0, kWidth, kHeight}, image);
    EXPECT_EQ(image.at(8, 8).a, 255);
    EXPECT_EQ(image.at(23, 15).a, 255);
    EXPECT_EQ(image.at(7, 8).a, 0);
    EXPECT_EQ(image.at(24, 15).a, 0);
    EXPECT_EQ(image.at(8, 16).a, 0);
}

TEST_F(ImGuiRasterizerTest, TextTakesItsShapeFromTheFontAtlas) {
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.AddText({4, 4}, IM_COL32(255, 255, 255, 255), "H");
    });
    Image image(kWidth, kHeight, {0, 0, 0, 0});
    ImGuiRasterizer::draw(data, {0, 0, kWidth, kHeight}, image);
    // A capital H in the 13-pixel font: two uprights, the space between them open above the bar.
    int lit = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool near = x >= 4 && x < 16 && y >= 4 && y < 20;
            (near ? lit : outside) += image.at(x, y).a > 0;
        }
    }
    EXPECT_GT(lit, 15);
    EXPECT_EQ(outside, 0);
    // Lit pixels are white at any coverage: the colour is the alpha.
    for (int y = 4; y < 20; ++y) {
        for (int x = 4; x < 16; ++x) {
            const Pixel p = image.at(x, y);
            EXPECT_EQ(p.r, p.a);
        }
    }
}

}  // namespace
}  // namespace engine
