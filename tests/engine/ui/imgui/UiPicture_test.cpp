#include "engine/ui/imgui/UiPicture.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/engine/ui/imgui/ImGuiFrame.h"

namespace engine {
namespace {

using UiPictureTest = ImGuiFrame;

struct Channels {
    int red, blue;
};

// The town under the UI: one colour, with its red and blue bytes where the frame keeps them.
std::uint32_t under(Channels ch) {
    return 0xff000000u | 40u << ch.red | 80u << 8 | 160u << ch.blue;
}

// A frame's pixels after the picture's `area` was laid over the town.
std::vector<std::uint32_t> laid(const UiPicture& ui, Channels ch, ImGuiRasterizer::Rect area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, under(ch));
    ui.layOver(pixels.data(), width, ch.red, ch.blue, area);
    return pixels;
}

TEST_F(UiPictureTest, LaysItsPixelsOverTheFrameAsPremultipliedOverInEitherChannelOrder) {
    // Runs of odd length, so that groups of eight and of four and the last few pixels are all laid.
    const ImDrawData& data = frame([](ImDrawList& d) {
        d.AddRectFilled({3, 5}, {40, 9}, IM_COL32(200, 100, 50, 128));
        d.AddRectFilled({41, 5}, {62, 9}, IM_COL32(10, 20, 30, 255));
        d.AddRectFilled({5, 30}, {18, 44}, IM_COL32(250, 250, 0, 30));
    });
    UiPicture ui;
    ASSERT_TRUE(ui.update(data, {kWidth, kHeight}));
    for (const Channels ch : {Channels{0, 16}, Channels{16, 0}}) {
        // The whole frame, and a tile that starts part way along the rows.
        for (const ImGuiRasterizer::Rect area :
             {ImGuiRasterizer::Rect{0, 0, kWidth, kHeight}, ImGuiRasterizer::Rect{13, 4, 45, 40}}) {
            const std::vector<std::uint32_t> pixels = laid(ui, ch, area);
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    const Image::Pixel p = ui.picture().at(x, y);
                    const std::uint32_t got =
                        pixels[static_cast<std::size_t>(y - area.top) * (area.right - area.left) +
                               (x - area.left)];
                    const int shifts[3] = {ch.red, 8, ch.blue}, below[3] = {40, 80, 160};
                    for (int k = 0; k < 3; ++k) {
                        const double want = p[k] + below[k] * (255.0 - p.a) / 255.0;
                        const int byte = static_cast<int>(got >> shifts[k] & 0xffu);
                        EXPECT_LE(std::abs(byte - want), 1.0)
                            << "channel " << k << " at " << x << "," << y << " red at " << ch.red;
                    }
                    EXPECT_EQ(got >> 24, 0xffu) << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine
