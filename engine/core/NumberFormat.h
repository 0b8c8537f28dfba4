#pragma once
// The game's own number formats: the grouped balance ("#,##0") and the frame-rate overlay's text.

#include <cstdint>
#include <initializer_list>
#include <span>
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

    // Composite formatting of floats, as the game's runtime prints them: the text of `format` with
    // each item "{N}" or "{N:FORMAT}" replaced by argument N, "{{" and "}}" for braces. FORMAT is
    // "0" or "0." (no decimals), "0.0", "0.00", ... (fixed(), one decimal per '0'), or "#,##0"
    // (rounded to a whole number, grouped with `groupSeparator`); without one a number prints with
    // up to 7 significant digits ("16.66667", "1E+09"). Throws std::invalid_argument for a format
    // it cannot read, naming what is wrong.
    static std::string composite(std::string_view format, std::span<const float> args,
                                 std::string_view groupSeparator = ",");
    static std::string composite(std::string_view format, std::initializer_list<float> args,
                                 std::string_view groupSeparator = ",") {
        return composite(format, std::span<const float>(args.begin(), args.size()), groupSeparator);
    }

    // The frame-rate overlay's "{0:0.0} ms ({1:0.} fps)".
    static std::string frameRate(float milliseconds, float framesPerSecond);
};

}  // namespace engine
