/*
 * Turns WIDTHxHEIGHT text into a size or an error message; problem() asks parse() itself, so the
 * two cannot disagree.
 */
#include "app/ScreenSize.h"

namespace app {

namespace {
// A decimal number of at most five digits (more than kLargest takes), no sign.
std::optional<int> dimension(std::string_view digits) {
    // Five digits give at most 99999, so the sum below cannot overflow an int.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

std::optional<ScreenSize> ScreenSize::parse(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = dimension(text.substr(0, x));
    // A second 'x' fails here: "1280x720x2" leaves "720x2" as the height, and 'x' is no digit.
    const auto h = dimension(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) return std::nullopt;
    return ScreenSize{*w, *h};
}

std::string ScreenSize::problem(std::string_view text) {
    if (parse(text)) return {};
    return "'" + std::string(text) + "' is not a screen size: expected WIDTHxHEIGHT in pixels, each 1 to " +
           std::to_string(kLargest) + ", e.g. 1280x720";
}

}  // namespace app
