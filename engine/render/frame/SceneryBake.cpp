#include "engine/render/frame/SceneryBake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <map>

#include "engine/render/Shading.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

namespace {
// Baked shapes are seen from near and far alike: the small ones coarse, the large ones fine. What
// is divided is the way round, so a shape goes by how wide it is round its axis (a tall, thin pole
// is as coarse as a short one).
MeshDetail detailOf(const DrawItem& item) {
    const float across =
        0.5f * (item.kind == ShapeKind::Sphere ? std::max({item.extents.x, item.extents.y, item.extents.z})
                                               : std::max(item.extents.x, item.extents.z));
    return across >= 3.0f ? MeshDetail::High : across >= 0.2f ? MeshDetail::Medium : MeshDetail::Low;
}
}  // namespace

std::pair<int, int> SceneryBake::patchOf(glm::vec3 at) {
    return {static_cast<int>(std::floor(at.x / kPatch)), static_cast<int>(std::floor(at.z / kPatch))};
}

std::vector<SceneryBake::Patch> SceneryBake::bake(const std::vector<DrawItem>& items) {
    std::array<std::array<ShapeMesh, kMeshDetailCount>, kShapeKindCount> meshes;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes[k][d] = ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d));
        }
    }
    struct Bake {
        Patch patch;
        Patch farPart;  // the far mesh's corners and triangles, counted on their own
        glm::vec3 lo{1e30f}, hi{-1e30f};
    };
    // Adds the item's mesh of `detail` to the patch's vertices; returns where they start.
    const auto addVertices = [&](Patch& p, const DrawItem& item, MeshDetail detail) {
        const ShapeMesh& mesh = meshes[static_cast<std::size_t>(item.kind)][static_cast<int>(detail)];
        const glm::mat3 turn(item.model);
        const auto base = static_cast<std::uint32_t>(p.vertices.size());
        for (const ShapeVertex& v : mesh.vertices()) {
            const glm::vec3 at =
                glm::vec3(item.model * glm::vec4(ShapeMesh::shapeLocal(v, item.extents), 1.0f));
            p.vertices.push_back({at, Shading::lit(item.color, glm::normalize(turn * ShapeMesh::shapeNormal(
                                                                                         v, item.extents)))});
        }
        return base;
    };
    const auto addIndices = [&](std::vector<std::uint32_t>& to, const DrawItem& item, MeshDetail detail,
                                std::uint32_t base) {
        const ShapeMesh& mesh = meshes[static_cast<std::size_t>(item.kind)][static_cast<int>(detail)];
        for (std::uint32_t index : mesh.indices()) to.push_back(base + index);
    };
    std::map<std::pair<int, int>, Bake> bakes;
    for (const DrawItem& item : items) {
        if (!takes(item)) continue;
        Bake& b = bakes[patchOf(item.boundsCenter)];
        ++b.patch.shapes;
        b.lo = glm::min(b.lo, item.boundsCenter - glm::vec3(item.boundsRadius));
        b.hi = glm::max(b.hi, item.boundsCenter + glm::vec3(item.boundsRadius));
        const MeshDetail detail = detailOf(item);
        addIndices(b.patch.near, item, detail, addVertices(b.patch, item, detail));
        // Seen from afar: the coarsest mesh, and nothing of the smallest things.
        if (item.boundsRadius < kFarSmallest) continue;
        addIndices(b.farPart.far, item, MeshDetail::Low, addVertices(b.farPart, item, MeshDetail::Low));
    }
    std::vector<Patch> patches;
    for (auto& [key, b] : bakes) {
        Patch& p = b.patch;
        p.farFirst = p.vertices.size();
        p.vertices.insert(p.vertices.end(), b.farPart.vertices.begin(), b.farPart.vertices.end());
        p.far = std::move(b.farPart.far);
        b.patch.center = (b.lo + b.hi) * 0.5f;
        b.patch.radius = 0.5f * glm::length(b.hi - b.lo);
        patches.push_back(std::move(b.patch));
    }
    return patches;
}

}  // namespace engine
