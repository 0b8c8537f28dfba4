#include "game/hud/MapScenery.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <limits>

#include "engine/render/DrawItem.h"

namespace game {

namespace {
constexpr float kFlat = 0.6f;          // at most this tall, a shape is a surface
constexpr float kSurfaceSide = 1.0f;   // a surface's narrower side at least (kerbs and lines are less)
constexpr float kSurfaceArea = 12.0f;  // and its area (a parking bay's markings are less)
constexpr float kBlockHeight = 2.5f;   // a block stands taller than a person
constexpr float kBlockSide = 2.0f;     // and is wider than a wall
constexpr float kBlockArea = 16.0f;
constexpr float kRoofAbove = 2.5f;  // a flat shape this far above the ground under it is a roof
constexpr float kLevel = 0.95f;     // the least upright a shape may stand (about 18 degrees off)

bool contains(const MapScenery::Area& a, glm::vec2 p) {
    if (p.x < a.low.x || p.y < a.low.y || p.x > a.high.x || p.y > a.high.y) return false;
    // Convex: the point lies on one side of every edge.
    float sign = 0;
    for (int i = 0; i < a.count; ++i) {
        const glm::vec2 e =
            a.corners[static_cast<std::size_t>((i + 1) % a.count)] - a.corners[static_cast<std::size_t>(i)];
        const glm::vec2 q = p - a.corners[static_cast<std::size_t>(i)];
        const float side = e.x * q.y - e.y * q.x;
        if (side == 0) continue;
        if (sign == 0) sign = side;
        if ((side > 0) != (sign > 0)) return false;
    }
    return true;
}
bool overlaps(const MapScenery::Area& a, const MapScenery::Area& b) {
    return a.low.x < b.high.x && b.low.x < a.high.x && a.low.y < b.high.y && b.low.y < a.high.y;
}
}  // namespace

std::optional<MapKind> MapScenery::surfaceOf(glm::vec3 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float saturation = hi > 0 ? (hi - lo) / hi : 0;
    const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    if (c.b > c.r + 0.15f && c.b >= c.g) return MapKind::Water;
    if (c.g > c.r + 0.04f && c.g > c.b + 0.04f) return MapKind::Park;
    if (c.r > 0.7f && c.g > 0.6f && c.b > 0.4f && c.r > c.b + 0.2f) return MapKind::Sand;
    if (luma > 0.85f && saturation < 0.12f) return std::nullopt;    // white lines and bays
    if (luma < 0.32f && saturation < 0.2f) return MapKind::Street;  // asphalt
    return MapKind::Paving;
}

void MapScenery::clear() {
    areas_.clear();
    townLow_ = townHigh_ = glm::vec2(0);
}

void MapScenery::add(Area a) {
    a.low = a.high = a.corners[0];
    for (int i = 1; i < a.count; ++i) {
        a.low = glm::min(a.low, a.corners[static_cast<std::size_t>(i)]);
        a.high = glm::max(a.high, a.corners[static_cast<std::size_t>(i)]);
    }
    areas_.push_back(a);
}

void MapScenery::addShape(const engine::DrawItem& s) {
    using engine::ShapeKind;
    if (s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule) return;  // crowns, hills, figures
    const glm::mat3 turn(s.model);
    if (turn[1].y < kLevel) return;
    const glm::vec3 middle(s.model[3]);
    const bool plane = s.kind == ShapeKind::Plane;
    const float height = plane ? 0.0f : s.extents.y;
    const float side = std::min(s.extents.x, s.extents.z), area = s.extents.x * s.extents.z;
    Area a;
    a.top = middle.y + height / 2;
    if (plane || height <= kFlat) {
        if (side < kSurfaceSide || area < kSurfaceArea) return;
        const std::optional<MapKind> kind = surfaceOf(s.color);
        if (!kind) return;
        a.kind = *kind;
        a.raised = !plane;
    } else if (height >= kBlockHeight && side >= kBlockSide && area >= kBlockArea) {
        a.kind = MapKind::Block;
    } else {
        return;
    }
    const auto corner = [&](float x, float z) {
        const glm::vec3 p = middle + turn * glm::vec3(x * s.extents.x, 0, z * s.extents.z);
        return glm::vec2(p.x, p.z);
    };
    if (s.kind == ShapeKind::Cylinder) {
        a.count = kMostCorners;
        for (int i = 0; i < kMostCorners; ++i) {
            const float angle = (static_cast<float>(i) + 0.5f) * 6.2831853f / kMostCorners;
            a.corners[static_cast<std::size_t>(i)] = corner(0.5f * std::cos(angle), 0.5f * std::sin(angle));
        }
    } else {
        a.count = 4;
        a.corners = {corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f)};
    }
    add(a);
}

void MapScenery::addStreet(glm::vec2 from, glm::vec2 to, float width, float top) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    if (!(length > 0) || !(width > 0)) return;
    // Each end runs on by half the width, so that streets meeting at a corner leave no notch.
    const glm::vec2 d = along / length * (width / 2);
    const glm::vec2 n(-d.y, d.x);
    Area a;
    a.kind = MapKind::Street;
    a.top = top;
    a.count = 4;
    a.corners = {from - d - n, to + d - n, to + d + n, from - d + n};
    add(a);
}

void MapScenery::finish() {
    // A flat roof lies well above the ground under its middle; a pavement lies on it.
    for (Area& a : areas_) {
        if (!a.raised || a.kind == MapKind::Block) continue;
        const glm::vec2 middle = (a.low + a.high) / 2.0f;
        float ground = -std::numeric_limits<float>::infinity();
        for (const Area& g : areas_) {
            if (g.raised || g.kind == MapKind::Block || g.top >= a.top || !contains(g, middle)) continue;
            ground = std::max(ground, g.top);
        }
        if (a.top - ground > kRoofAbove && std::isfinite(ground)) a.kind = MapKind::Block;
    }
    std::stable_sort(areas_.begin(), areas_.end(), [](const Area& a, const Area& b) {
        const bool blockA = a.kind == MapKind::Block, blockB = b.kind == MapKind::Block;
        if (blockA != blockB) return blockB;
        return a.top < b.top;
    });
    // An area wholly on one of its own kind below it, with nothing else drawn between them where it
    // lies, shows nothing (a pavement on the ground): left out, it costs no drawing.
    std::vector<bool> hidden(areas_.size(), false);
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        const Area& a = areas_[i];
        for (std::size_t j = i; j-- > 0;) {
            const Area& b = areas_[j];
            if (hidden[j] || !overlaps(a, b)) continue;
            if (b.kind != a.kind) break;
            if (std::all_of(a.corners.begin(), a.corners.begin() + a.count,
                            [&](glm::vec2 c) { return contains(b, c); })) {
                hidden[i] = true;
                break;
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        if (!hidden[i]) areas_[kept++] = areas_[i];
    }
    areas_.resize(kept);
    bool any = false;
    for (const Area& a : areas_) {
        if (a.kind != MapKind::Street && a.kind != MapKind::Block) continue;
        townLow_ = any ? glm::min(townLow_, a.low) : a.low;
        townHigh_ = any ? glm::max(townHigh_, a.high) : a.high;
        any = true;
    }
}

}  // namespace game
