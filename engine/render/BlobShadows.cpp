#include "engine/render/BlobShadows.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "engine/render/Shading.h"

namespace engine {

namespace {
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

std::vector<Blob> BlobShadows::find(const std::vector<DrawItem>& items) {
    std::vector<Ground> planes;
    for (const DrawItem& item : items) {
        if (item.kind == ShapeKind::Plane) planes.push_back({&item, glm::inverse(item.model)});
    }
    std::vector<Blob> blobs;
    if (planes.empty()) return blobs;
    for (const DrawItem& item : items) {
        if (item.kind == ShapeKind::Plane) continue;
        const float footprint = std::max(item.extents.x, item.extents.z);
        if (footprint > kMaxFootprint || footprint <= 0.01f) continue;
        const glm::vec3 c = item.boundsCenter;
        const float bottom = c.y - item.extents.y * 0.5f;
        const auto ground = groundBelow(planes, {c.x, bottom, c.z});
        if (!ground) continue;
        const float radius = 0.75f * footprint + 0.15f;
        // Full at the ground, gone at two widths above it.
        const float height = std::max(bottom - *ground, 0.0f);
        const float fade = 1.0f - std::clamp(height / (2.0f * radius + 0.5f), 0.0f, 1.0f);
        if (fade <= 0.02f) continue;
        blobs.push_back({{c.x, *ground + kLift, c.z}, radius, Shading::kBlobStrength * fade});
    }
    return blobs;
}

}  // namespace engine
