/*
 * Turns numbers into the shortest decimal text that reads back as the same value, and parses such
 * text strictly. The writers try one more significant digit at a time until the text round-trips,
 * then plain removes exponent notation where the digits allow it. The parsers accept a text only
 * as a whole and return nullopt otherwise.
 */
#include "engine/core/ValueText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// The shortest form may come out in exponent notation ("2e+01" for 20); %g with the maximum
// precision would write such numbers plainly, so widen the precision to cover the integer digits.
std::string plain(const char* shortest, double v, int precision, int maxPrecision) {
    std::string s = shortest;
    if (s.find('e') == std::string::npos) return s;
    const int exponent = static_cast<int>(std::floor(std::log10(std::abs(v))));
    // For 20 the shortest text is "2e+01" and the exponent is 1, so two digits are printed: "20".
    // Small values such as 1e-05 have a negative exponent and keep their notation, as does a float
    // of 1e+09, whose exponent reaches the limit of 9.
    if (exponent >= 0 && exponent < maxPrecision) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*g", std::max(precision, exponent + 1), v);
        return buf;
    }
    return s;
}
}  // namespace

std::string ValueText::ofFloat(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return "0";  // also -0
    char buf[48];
    int precision = 1;
    // Nine significant digits are enough to tell any two floats apart, so the loop finds a match
    // by then; 0.5 already matches at one digit.
    for (; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return plain(buf, static_cast<double>(v), std::min(precision, 9), 9);
}

std::string ValueText::ofDouble(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return "0";
    char buf[48];
    int precision = 1;
    // A double needs up to 17 digits for the same guarantee.
    for (; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return plain(buf, v, std::min(precision, 17), 17);
}

std::string ValueText::quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Only quotes and backslashes are escaped; line breaks and other control characters pass
        // through unchanged.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<float> ValueText::parseFloat(std::string_view s) {
    std::string text(s);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    // The parse must end exactly at the end of the text, so "1.5x" is refused, and so is "1e99",
    // which overflows a float.
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<long long> ValueText::parseInteger(std::string_view s) {
    std::string text(s);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // "12.5" fails here because parsing stops at the point, and a number beyond long long fails
    // through ERANGE.
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace engine
