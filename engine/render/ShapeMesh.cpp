#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {
// By detail: the divisions around the vertical axis, and the rings from a pole to the equator.
constexpr int kSegments[kMeshDetailCount] = {24, 12, 8, 4};  // fours, so the mesh meets its extents
constexpr int kHalfRings[kMeshDetailCount] = {8, 3, 2, 1};
// Screen radii, in pixels, from which the finer details are used.
constexpr float kHighFrom = 60.0f;
constexpr float kMediumFrom = 10.0f;
constexpr float kLowFrom = 3.0f;
constexpr float kMinExtent = 1e-4f;
constexpr int kPlaneCells[kMeshDetailCount] = {8, 4, 1, 1};  // along a side of a plane

glm::vec3 safe(glm::vec3 e) {
    return glm::max(e, glm::vec3(kMinExtent));
}

// The capsule's ends are half-spheres as wide as its narrower side (never taller than the
// capsule itself); the rest of its height is the straight part between them.
float capsuleRadius(glm::vec3 e) {
    return std::min(std::min(e.x, e.z), e.y) * 0.5f;
}
}  // namespace

int ShapeMesh::planeCells(MeshDetail detail) {
    return kPlaneCells[static_cast<int>(detail)];
}

MeshDetail ShapeMesh::detailFor(float pixels) {
    return pixels >= kHighFrom     ? MeshDetail::High
           : pixels >= kMediumFrom ? MeshDetail::Medium
           : pixels >= kLowFrom    ? MeshDetail::Low
                                   : MeshDetail::Tiny;
}

ShapeMesh ShapeMesh::make(ShapeKind kind, MeshDetail detail) {
    ShapeMesh m;
    const int segments = kSegments[static_cast<int>(detail)];
    const int halfRings = kHalfRings[static_cast<int>(detail)];
    switch (kind) {
        case ShapeKind::Box:
            m.addBox();
            break;
        case ShapeKind::Sphere:
            m.addSphere(false, segments, halfRings);
            break;
        case ShapeKind::Capsule:
            m.addSphere(true, segments, halfRings);
            break;
        case ShapeKind::Cylinder:
            m.addCylinder(segments);
            break;
        case ShapeKind::Plane:
            m.addPlane(planeCells(detail));
            break;
    }
    return m;
}

glm::vec3 ShapeMesh::shapeLocal(const ShapeVertex& v, glm::vec3 e) {
    if (v.cap == 0) return v.position * e;
    const float r = capsuleRadius(e);
    return {v.position.x * e.x, v.position.y * 2 * r + v.cap * std::max(e.y * 0.5f - r, 0.0f),
            v.position.z * e.z};
}

glm::vec3 ShapeMesh::shapeNormal(const ShapeVertex& v, glm::vec3 e) {
    if (v.cap != 0) e.y = 2 * capsuleRadius(e);
    return glm::normalize(v.normal / safe(e));
}

const char* ShapeMesh::glslFunctions() {
    return R"(
float capsuleRadius(vec3 e) { return min(min(e.x, e.z), e.y) * 0.5; }
vec3 shapeLocal(vec3 p, float cap, vec3 e) {
    if (cap == 0.0) return p * e;
    float r = capsuleRadius(e);
    return vec3(p.x * e.x, p.y * 2.0 * r + cap * max(e.y * 0.5 - r, 0.0), p.z * e.z);
}
vec3 shapeNormal(vec3 n, float cap, vec3 e) {
    if (cap != 0.0) e.y = 2.0 * capsuleRadius(e);
    return normalize(n / max(e, vec3(1e-4)));
}
)";
}

// Corners in order around the face; (b - a) x (c - a) points out of the shape.
void ShapeMesh::quad(ShapeVertex a, ShapeVertex b, ShapeVertex c, ShapeVertex d) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c, d});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ShapeMesh::addBox() {
    struct Face {
        glm::vec3 n, u, v;  // u x v = n
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * 0.5f;
        const glm::vec3 u = f.u * 0.5f;
        const glm::vec3 v = f.v * 0.5f;
        quad({c - u - v, f.n}, {c + u - v, f.n}, {c + u + v, f.n}, {c - u + v, f.n});
    }
}

void ShapeMesh::addSphere(bool capsule, int segments, int halfRings) {
    // Rings from the top pole down; a capsule repeats the equator once for each end.
    struct Ring {
        float theta;
        float cap;
    };
    std::vector<Ring> rings;
    const float pi = std::numbers::pi_v<float>;
    for (int k = 0; k <= halfRings; ++k) rings.push_back({k * (pi / 2) / halfRings, capsule ? 1.0f : 0.0f});
    for (int k = capsule ? 0 : 1; k <= halfRings; ++k) {
        rings.push_back({pi / 2 + k * (pi / 2) / halfRings, capsule ? -1.0f : 0.0f});
    }
    auto vertex = [&](const Ring& ring, int j) {
        // The poles and the equator exactly where they belong, so that they make no slivers.
        const bool pole = ring.theta == 0 || ring.theta == pi, equator = ring.theta == pi / 2;
        const float sinTheta = pole ? 0.0f : equator ? 1.0f : std::sin(ring.theta);
        const float cosTheta = pole      ? (ring.theta == 0 ? 1.0f : -1.0f)
                               : equator ? 0.0f
                                         : std::cos(ring.theta);
        const float phi = j * 2 * pi / segments;
        const glm::vec3 n{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        return ShapeVertex{n * 0.5f, n, ring.cap};
    };
    // The normals are smooth, so neighbouring facets share their corners: a renderer then works
    // out each corner once rather than once for every facet that meets there.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const Ring& ring : rings) {
        for (int j = 0; j <= segments; ++j) vertices_.push_back(vertex(ring, j));
    }
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            const std::uint32_t a = base + i * columns + j, d = a + columns;
            indices_.insert(indices_.end(), {a, a + 1, d + 1, a, d + 1, d});
        }
    }
}

void ShapeMesh::addCylinder(int segments) {
    const float pi = std::numbers::pi_v<float>;
    auto rim = [&](int j, float y) {
        const float phi = j * 2 * pi / segments;
        return glm::vec3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
    };
    for (int j = 0; j < segments; ++j) {
        const glm::vec3 a = rim(j, 0.5f), b = rim(j + 1, 0.5f), c = rim(j + 1, -0.5f), d = rim(j, -0.5f);
        const glm::vec3 na{a.x * 2, 0, a.z * 2}, nb{b.x * 2, 0, b.z * 2};
        quad({a, na}, {b, nb}, {c, nb}, {d, na});
    }
    for (float y : {0.5f, -0.5f}) {
        const glm::vec3 n{0, y * 2, 0};
        const auto center = static_cast<std::uint32_t>(vertices_.size());
        vertices_.push_back({{0, y, 0}, n});
        for (int j = 0; j <= segments; ++j) vertices_.push_back({rim(j, y), n});
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t p = center + 1 + j;
            // Outward winding: the top cap turns one way, the bottom the other.
            if (y > 0)
                indices_.insert(indices_.end(), {center, p + 1, p});
            else
                indices_.insert(indices_.end(), {center, p, p + 1});
        }
    }
}

void ShapeMesh::addPlane(int cells) {
    // In cells, so that what is worked out per vertex (fog) holds across a wide ground.
    const glm::vec3 n{0, 1, 0};
    const float cell = 1.0f / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const float x0 = -0.5f + i * cell, z0 = -0.5f + j * cell;
            quad({{x0, 0, z0}, n}, {{x0, 0, z0 + cell}, n}, {{x0 + cell, 0, z0 + cell}, n},
                 {{x0 + cell, 0, z0}, n});
        }
    }
}

}  // namespace engine
