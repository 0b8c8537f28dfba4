#pragma once
// The screen size of a run as `--screen WIDTHxHEIGHT` gives it: the window's first size and the
// size that the headless backends report and capture.

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct ScreenSize {
    // 8192 on a side holds every display made today (8K included); beyond it a frame's buffers alone
    // take gigabytes.
    static constexpr int kLargest = 8192;

    int width = 1280;
    int height = 720;

    // "1920x1080": two whole numbers from 1 to kLargest in decimal digits, joined by 'x'; nothing
    // else (no blanks, signs or other separators). Empty otherwise.
    static std::optional<ScreenSize> parse(std::string_view text);
    // What is wrong with `text`, for the command line's error; empty when it is a size.
    static std::string problem(std::string_view text);
};

}  // namespace app
