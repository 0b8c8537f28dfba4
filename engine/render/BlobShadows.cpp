#include "engine/render/BlobShadows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/render/Shading.h"

namespace engine {

namespace {
constexpr float kSink = 0.25f;
constexpr float kFlat = 0.3f;
constexpr float kShapeReach = 0.75f;
constexpr float kGroupReach = 0.55f;

struct Ground {
    const DrawItem* plane;
    glm::mat4 toLocal;
};

// The top of the highest plane under `p` that lies no higher than `p.y`.
std::optional<float> groundBelow(const std::vector<Ground>& planes, glm::vec3 p) {
    std::optional<float> best;
    for (const auto& [plane, toLocal] : planes) {
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(p, 1));
        if (std::abs(local.x) > plane->extents.x * 0.5f || std::abs(local.z) > plane->extents.z * 0.5f) {
            continue;
        }
        const float y = plane->boundsCenter.y;
        if (y <= p.y + 0.05f && (!best || y > *best)) best = y;
    }
    return best;
}
}  // namespace

void BlobShadows::collectPlanes(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& planes) {
    for (const DrawItem& item : items) {
        if (item.kind == ShapeKind::Plane) planes.push_back(&item);
    }
}

std::vector<Blob> BlobShadows::find(const std::vector<DrawItem>& items) {
    std::vector<const DrawItem*> planes;
    collectPlanes(items, planes);
    return find(items, planes);
}

std::vector<Blob> BlobShadows::find(const std::vector<DrawItem>& casters,
                                    const std::vector<const DrawItem*>& planeItems) {
    std::vector<Blob> blobs;
    if (planeItems.empty()) return blobs;
    std::vector<Ground> planes;
    planes.reserve(planeItems.size());
    for (const DrawItem* plane : planeItems) planes.push_back({plane, glm::inverse(plane->model)});

    // The footprint a blob covers: a box on the ground, and the lowest point above it.
    struct Footprint {
        glm::vec2 lo{1e30f}, hi{-1e30f};
        float bottom = 1e30f;
        int shapes = 0;
        void add(const DrawItem& item) {
            ++shapes;
            const glm::vec2 c{item.boundsCenter.x, item.boundsCenter.z};
            const glm::vec2 half = 0.5f * glm::vec2(std::max(item.extents.x, item.extents.z));
            lo = glm::min(lo, c - half);
            hi = glm::max(hi, c + half);
            bottom = std::min(bottom, item.boundsCenter.y - item.extents.y * 0.5f);
        }
        float side() const { return std::max(hi.x - lo.x, hi.y - lo.y); }
    };
    // A thing's blob reaches a little past its footprint; a group's footprint already spans the
    // swing of its limbs, so it takes less beyond it.
    const auto cast = [&](const Footprint& f, float reach) {
        const float footprint = f.side();
        if (footprint > kMaxFootprint || footprint <= 0.01f) return;
        const glm::vec2 c = 0.5f * (f.lo + f.hi);
        // Feet and wheels may dip a little into the ground they stand on.
        const auto ground = groundBelow(planes, {c.x, f.bottom + kSink, c.y});
        if (!ground) return;
        const float radius = reach * footprint + 0.15f;
        // Full at the ground, gone at two widths above it.
        const float height = std::max(f.bottom - *ground, 0.0f);
        const float fade = 1.0f - std::clamp(height / (2.0f * radius + 0.5f), 0.0f, 1.0f);
        if (fade <= 0.02f) return;
        blobs.push_back({{c.x, *ground + kLift, c.y}, radius, Shading::kBlobStrength * fade});
    };

    // Moving shapes by their group, in the order the groups first come; a group too wide for one
    // blob (shapes spread over a scene under one parent) casts a blob for each of its shapes.
    std::vector<std::pair<const void*, Footprint>> groups;
    std::vector<std::size_t> groupOf(casters.size(), SIZE_MAX);
    std::unordered_map<const void*, std::size_t> groupIndex;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const DrawItem& item = casters[i];
        if (item.kind == ShapeKind::Plane || item.isStatic || !item.group || !item.castsShadow) continue;
        const auto [at, added] = groupIndex.try_emplace(item.group, groups.size());
        const std::size_t g = at->second;
        if (added) groups.emplace_back(item.group, Footprint{});
        groups[g].second.add(item);
        groupOf[i] = g;
    }
    std::vector<unsigned char> castDone(groups.size(), 0);
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const DrawItem& item = casters[i];
        if (item.kind == ShapeKind::Plane || !item.castsShadow) continue;
        const std::size_t g = groupOf[i];
        if (g != SIZE_MAX && groups[g].second.side() <= kMaxFootprint) {
            const Footprint& f = groups[g].second;
            if (!castDone[g]) cast(f, f.shapes > 1 ? kGroupReach : kShapeReach);
            castDone[g] = 1;
            continue;
        }
        // Flat scenery (a marking, a paving slab, a kerb) lies on the ground: nothing to shade.
        if (item.isStatic && item.extents.y < kFlat) continue;
        Footprint own;
        own.add(item);
        cast(own, kShapeReach);
    }
    return blobs;
}

void BlobShadows::addDisc(const Blob& blob, int segments, std::vector<DiscCorner>& corners,
                          std::vector<std::uint32_t>& indices) {
    const auto base = static_cast<std::uint32_t>(corners.size());
    const auto n = static_cast<std::uint32_t>(segments);
    corners.push_back({blob.center, blob.strength});
    for (const auto& [share, shade] : {std::pair{kCore, 1.0f}, std::pair{1.0f, 0.0f}}) {
        for (int j = 0; j < segments; ++j) {
            const float a = static_cast<float>(j) * 6.2831853f / static_cast<float>(segments);
            corners.push_back({blob.center + glm::vec3(std::cos(a), 0, std::sin(a)) * (blob.radius * share),
                               blob.strength * shade});
        }
    }
    for (std::uint32_t j = 0; j < n; ++j) {
        const std::uint32_t k = (j + 1) % n;
        const std::uint32_t core0 = base + 1 + j, core1 = base + 1 + k, rim0 = core0 + n, rim1 = core1 + n;
        indices.insert(indices.end(), {base, core1, core0, core0, core1, rim1, core0, rim1, rim0});
    }
}

}  // namespace engine
