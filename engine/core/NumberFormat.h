#pragma once
// The game's own number formats: the grouped balance ("#,##0") and the frame-rate overlay's text.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class NumberFormat {
  public:
    // The custom format "#,##0": at least one digit, digits grouped by threes with `groupSeparator`,
    // a leading '-' for negative values.
    static std::string grouped(std::int32_t value, std::string_view groupSeparator);

    // The group separator of the user's LC_NUMERIC locale (LC_ALL, else LC_NUMERIC, else LANG), as
    // UTF-8. "," (the invariant culture's) when the locale has none, as C and POSIX, or is unknown.
    static std::string currentGroupSeparator();
    // The same for a named locale ("de_DE.UTF-8", ...).
    static std::string localeGroupSeparator(const std::string& localeName);

    // A float under the custom format "0" followed by `decimals` places ("0.0", "0." for none),
    // invariant culture: the float first taken to 7 significant digits, then rounded half away from
    // zero; "Infinity", "-Infinity" and "NaN" for those floats. `decimals` is clamped to 0..20.
    static std::string fixed(float value, int decimals);

    // The frame-rate overlay's "{0:0.0} ms ({1:0.} fps)".
    static std::string frameRate(float milliseconds, float framesPerSecond);
};

}  // namespace engine
