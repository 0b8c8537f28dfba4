/*
 * Keeps a polygon on the ground plane, tells whether a point lies in it, and converts it to and
 * from JSON and text. Both readers gather the corners in a local list and pass it to the checking
 * constructor, so input refused with a FieldError leaves the caller's area as it was. That
 * constructor refuses an empty list too, so an area without corners comes from default
 * construction, not from a reader.
 */
#include "packages/traffic/WaterArea.h"

#include <cmath>
#include <utility>

#include "engine/core/ValueText.h"

namespace packages {

namespace {

float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether segments ab and cd share a point (touching counts).
bool segmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    // Each pair tells on which side of one segment the other's ends lie; strictly opposite signs
    // in both pairs mean a crossing. For (0,0)-(2,2) and (0,2)-(2,0) they are 4, -4 and -4, 4.
    const float d1 = cross(b - a, c - a);
    const float d2 = cross(b - a, d - a);
    const float d3 = cross(d - c, a - c);
    const float d4 = cross(d - c, b - c);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero product only puts r on the endless line through p and q; the box check keeps it
    // between them, which also catches overlapping collinear segments.
    auto onSegment = [](glm::vec2 p, glm::vec2 q, glm::vec2 r, float side) {
        return side == 0 && std::fmin(p.x, q.x) <= r.x && r.x <= std::fmax(p.x, q.x) &&
               std::fmin(p.y, q.y) <= r.y && r.y <= std::fmax(p.y, q.y);
    };
    return onSegment(a, b, c, d1) || onSegment(a, b, d, d2) || onSegment(c, d, a, d3) ||
           onSegment(c, d, b, d4);
}

}  // namespace

WaterArea::WaterArea(std::vector<glm::vec2> corners) {
    const std::size_t n = corners.size();
    if (n < 3) throw engine::FieldError("an area needs at least three corners [x, z]");
    // The sum's sign follows the winding, so its size is tested and corners may run either way
    // round. A unit square gives 2 or -2.
    double twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i) twiceArea += cross(corners[i], corners[(i + 1) % n]);
    if (std::fabs(twiceArea) < 1e-6) throw engine::FieldError("the corners enclose no area");
    // Edges that are not neighbours must not meet; neighbours only at their shared corner.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i + 1; k < n; ++k) {
            // The last edge ends at corner 0, where edge 0 starts, so that pair is skipped as
            // well.
            const bool neighbours = k == i + 1 || (i == 0 && k == n - 1);
            if (neighbours) continue;
            if (segmentsMeet(corners[i], corners[(i + 1) % n], corners[k], corners[(k + 1) % n]))
                throw engine::FieldError("edges " + std::to_string(i) + " and " + std::to_string(k) +
                                         " of the area cross");
        }
    }
    corners_ = std::move(corners);
}

bool WaterArea::contains(glm::vec2 p) const {
    if (corners_.empty()) return true;
    bool inside = false;
    const std::size_t n = corners_.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = corners_[i];
        const glm::vec2 b = corners_[j];
        // Counts the edges crossed going from p towards +x; an odd count means inside. Comparing
        // one end strictly counts a corner level with p once, and rules out a level edge, so the
        // division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace packages

namespace engine {

void FieldTraits<packages::WaterArea>::fromJson(const Json& j, packages::WaterArea& v, const RefResolver&) {
    if (!j.is_array()) throw FieldError("expected an array of corners [x, z]");
    std::vector<glm::vec2> corners;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        if (!c.is_array() || c.size() != 2)
            throw FieldError("corner " + std::to_string(i) + ": expected [x, z]");
        // Caught and thrown again so that the message names the corner.
        try {
            corners.push_back({detail::jsonFloat(c[0]), detail::jsonFloat(c[1])});
        } catch (const FieldError& e) {
            throw FieldError("corner " + std::to_string(i) + ": " + e.what());
        }
    }
    v = packages::WaterArea(std::move(corners));
}

Json FieldTraits<packages::WaterArea>::toJson(const packages::WaterArea& v, const RefNamer&) {
    Json out = Json::array();
    for (const glm::vec2& c : v.corners())
        out.push_back(Json::array({detail::floatJson(c.x), detail::floatJson(c.y)}));
    return out;
}

std::string FieldTraits<packages::WaterArea>::toText(const packages::WaterArea& v) {
    std::string out;
    for (const glm::vec2& c : v.corners()) {
        if (!out.empty()) out += ' ';
        out += ValueText::ofFloat(c.x) + " " + ValueText::ofFloat(c.y);
    }
    return out;
}

void FieldTraits<packages::WaterArea>::fromText(std::string_view s, packages::WaterArea& v,
                                                const RefResolver&) {
    const auto words = detail::splitWords(s);
    // An odd count is refused here because the loop below reads words[i + 1].
    if (words.size() % 2 != 0) throw FieldError("expected pairs of numbers X Z");
    std::vector<glm::vec2> corners;
    for (std::size_t i = 0; i < words.size(); i += 2)
        corners.push_back({detail::textFloat(words[i]), detail::textFloat(words[i + 1])});
    v = packages::WaterArea(std::move(corners));
}

}  // namespace engine
