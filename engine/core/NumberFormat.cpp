#include "engine/core/NumberFormat.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

constexpr std::string_view kInvariantGroupSeparator = ",";
// A float carries about 7 significant decimal digits; the game's formats start from exactly that many.
constexpr int kFloatDigits = 7;

// Adds one unit in the last place of a decimal digit string. A carry out of the first digit grows the
// string by one digit ("999" -> "1000") and moves the decimal point one place right.
void incrementDigits(std::string& digits, int& pointPos) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    ++pointPos;
}

// A whole number's text with `separator` between groups of three digits.
std::string groupDigits(const std::string& whole, std::string_view separator) {
    const bool negative = !whole.empty() && whole[0] == '-';
    const std::string digits = negative ? whole.substr(1) : whole;
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const std::size_t remaining = digits.size() - i - 1;
        if (remaining > 0 && remaining % 3 == 0) out += separator;
    }
    return out;
}

// Converts separator bytes from the locale's own character set to UTF-8 (a Latin-1 locale gives the
// no-break space as the single byte 0xA0). Empty when the conversion is impossible.
std::string toUtf8(const std::string& text, const char* codeset) {
    const std::string_view cs = codeset != nullptr ? codeset : "";
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || cs == "UTF-8") return text;
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return {};
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string NumberFormat::grouped(std::int32_t value, std::string_view groupSeparator) {
    return groupDigits(std::to_string(value), groupSeparator);
}

std::string NumberFormat::localeGroupSeparator(const std::string& localeName) {
    // The character set lives in LC_CTYPE, so load that category from the same name too.
    locale_t loc = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, localeName.c_str(), static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return std::string(kInvariantGroupSeparator);
    const char* raw = nl_langinfo_l(THOUSEP, loc);
    std::string separator = toUtf8(raw != nullptr ? raw : "", nl_langinfo_l(CODESET, loc));
    freelocale(loc);
    if (separator.empty()) return std::string(kInvariantGroupSeparator);
    return separator;
}

std::string NumberFormat::currentGroupSeparator() {
    // The lookup order of the C library for one category; empty variables count as unset.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return localeGroupSeparator(value);
    }
    return std::string(kInvariantGroupSeparator);
}

std::string NumberFormat::fixed(float value, int decimals) {
    decimals = std::clamp(decimals, 0, 20);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    // |value| = 0.DIGITS x 10^pointPos; no digits for zero.
    std::string digits;
    int pointPos = 0;
    if (value != 0.0f) {
        // 17 significant digits of the exact value, then rounded half up to the float's 7.
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(static_cast<double>(value)));
        const std::string_view text(buffer);
        const std::size_t e = text.find('e');
        const std::string all = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
        pointPos = std::atoi(buffer + e + 1) + 1;
        digits = all.substr(0, kFloatDigits);
        if (all[kFloatDigits] >= '5') incrementDigits(digits, pointPos);
    }

    // Round half away from zero at the last shown decimal place.
    const int keep = pointPos + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) incrementDigits(digits, pointPos);
    }
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)]
                                                                     : '0';
    };

    std::string out;
    if (pointPos <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < pointPos; ++i) out += digitAt(i);
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += digitAt(pointPos + i);
    }
    // A value that rounds to zero shows no sign: the game never prints "-0".
    const bool nonZero = std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
    if (std::signbit(value) && nonZero) out.insert(out.begin(), '-');
    return out;
}

namespace {

// Up to 7 significant digits, exponent form for large and small magnitudes ("1E+09", "1E-05").
std::string general(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    std::string text = buffer;
    if (text == "-0") text = "0";
    return text;
}

std::string item(std::string_view pattern, float value, std::string_view groupSeparator) {
    if (pattern.empty()) return general(value);
    if (pattern == "#,##0") {
        const std::string whole = NumberFormat::fixed(value, 0);
        return std::isfinite(value) ? groupDigits(whole, groupSeparator) : whole;
    }
    if (pattern == "0" || pattern == "0.") return NumberFormat::fixed(value, 0);
    if (pattern.size() > 2 && pattern.starts_with("0.") &&
        pattern.find_first_not_of('0', 2) == std::string_view::npos) {
        return NumberFormat::fixed(value, static_cast<int>(pattern.size() - 2));
    }
    throw std::invalid_argument("unsupported number format '" + std::string(pattern) + "'");
}

}  // namespace

std::string NumberFormat::composite(std::string_view format, std::span<const float> args,
                                    std::string_view groupSeparator) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("a lone '}' at " + std::to_string(i) + " of the format");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("an item opened at " + std::to_string(i) + " is not closed");
        const std::string_view body = format.substr(i + 1, close - i - 1);
        const std::size_t colon = body.find(':');
        const std::string_view index = body.substr(0, colon);
        if (index.empty() || index.size() > 3 ||
            index.find_first_not_of("0123456789") != std::string_view::npos)
            throw std::invalid_argument("item '{" + std::string(body) + "}' has no argument index");
        const std::size_t n = static_cast<std::size_t>(std::atoi(std::string(index).c_str()));
        if (n >= args.size())
            throw std::invalid_argument("item '{" + std::string(body) + "}' names argument " +
                                        std::to_string(n) + " of " + std::to_string(args.size()));
        out += item(colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1), args[n],
                    groupSeparator);
        i = close;
    }
    return out;
}

std::string NumberFormat::frameRate(float milliseconds, float framesPerSecond) {
    return composite("{0:0.0} ms ({1:0.} fps)", {milliseconds, framesPerSecond});
}

}  // namespace engine
