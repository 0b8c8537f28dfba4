/*
 * Decides whether a printed value satisfies an expected one. Identical text passes at once;
 * otherwise both sides are split at whitespace and compared word by word, and the first mismatch
 * settles it.
 */
#include "app/script/ValueMatch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ValueText.h"

namespace app {

namespace {

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool isInteger(const std::string& w) {
    return engine::ValueText::parseInteger(w).has_value();
}

bool wordMatches(const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    // Differing integers fail before the float test: 100000 and 100001 would pass there, within a
    // tolerance of about 10.
    if (isInteger(expected) && isInteger(actual)) return false;
    const auto e = engine::ValueText::parseFloat(expected);
    const auto a = engine::ValueText::parseFloat(actual);
    if (!e || !a) return false;
    if (std::isnan(*e) || std::isnan(*a)) return std::isnan(*e) && std::isnan(*a);
    // The larger magnitude sets the tolerance: 2500.2 matches 2500, 0.2 being below about 0.25.
    const double tolerance = std::max(1e-4, 1e-4 * std::max(std::abs(double(*e)), std::abs(double(*a))));
    return std::abs(double(*e) - double(*a)) <= tolerance;
}

}  // namespace

bool ValueMatch::matches(std::string_view expected, std::string_view actual) {
    if (expected == actual) return true;
    // Quoted text compares exactly.
    if (!expected.empty() && expected.front() == '"') return false;
    const auto e = words(expected);
    const auto a = words(actual);
    // An expected text without words matches only identical text, accepted above.
    if (e.size() != a.size() || e.empty()) return false;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (!wordMatches(e[i], a[i])) return false;
    }
    return true;
}

}  // namespace app
