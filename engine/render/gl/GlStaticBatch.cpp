#include "engine/render/gl/GlStaticBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/render/Shading.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/gl/GlAttributes.h"

namespace engine {

namespace {
// The scenery stands still and its light is fixed, so each corner is baked lit; only the fog,
// which follows the camera, is left to the vertex shader.
struct BakedVertex {
    glm::vec3 position;
    glm::vec3 color;
};

std::string vertexShader() {
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uFar;
out vec3 vColor;
)") + Shading::glslFunctions() +
           R"(
void main() {
    vColor = mix(aColor, kSky, fogAmount(length(aPosition - uEye), uFar));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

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

GlStaticBatch::GlStaticBatch(bool gles)
    : program_(vertexShader(), Shading::vertexColourFragment(), gles),
      uViewProjection_(program_.uniform("uViewProjection")),
      uEye_(program_.uniform("uEye")),
      uFar_(program_.uniform("uFar")) {}

std::pair<int, int> GlStaticBatch::patchOf(glm::vec3 at) {
    return {static_cast<int>(std::floor(at.x / kPatch)), static_cast<int>(std::floor(at.z / kPatch))};
}

GlStaticBatch::~GlStaticBatch() {
    clear();
}

void GlStaticBatch::clear() {
    for (Patch& p : patches_) {
        glDeleteBuffers(1, &p.ibo);
        glDeleteBuffers(1, &p.vbo);
        glDeleteVertexArrays(1, &p.vao);
    }
    patches_.clear();
}

void GlStaticBatch::update(const std::vector<DrawItem>& items, std::uint64_t version) {
    if (version == version_) return;
    version_ = version;
    clear();

    std::array<std::array<ShapeMesh, kMeshDetailCount>, kShapeKindCount> meshes;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes[k][d] = ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d));
        }
    }
    struct Bake {
        std::vector<BakedVertex> vertices;
        std::vector<std::uint32_t> near, far;  // indices of the two details, into the one vertex list
        glm::vec3 lo{1e30f}, hi{-1e30f};
        int shapes = 0;
    };
    // Adds the item's mesh of `detail` to the bake's vertices; returns where they start.
    const auto addVertices = [&](Bake& b, const DrawItem& item, MeshDetail detail) {
        const ShapeMesh& mesh = meshes[static_cast<std::size_t>(item.kind)][static_cast<int>(detail)];
        const glm::mat3 turn(item.model);
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        for (const ShapeVertex& v : mesh.vertices()) {
            const glm::vec3 p =
                glm::vec3(item.model * glm::vec4(ShapeMesh::shapeLocal(v, item.extents), 1.0f));
            b.vertices.push_back({p, Shading::lit(item.color, glm::normalize(turn * ShapeMesh::shapeNormal(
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
        ++b.shapes;
        b.lo = glm::min(b.lo, item.boundsCenter - glm::vec3(item.boundsRadius));
        b.hi = glm::max(b.hi, item.boundsCenter + glm::vec3(item.boundsRadius));
        const MeshDetail detail = detailOf(item);
        const std::uint32_t base = addVertices(b, item, detail);
        addIndices(b.near, item, detail, base);
        // Seen from afar: the coarsest mesh, and nothing of the smallest things.
        if (item.boundsRadius < kFarSmallest) continue;
        const std::uint32_t farBase =
            detail == MeshDetail::Low ? base : addVertices(b, item, MeshDetail::Low);
        addIndices(b.far, item, MeshDetail::Low, farBase);
    }
    for (auto& [key, b] : bakes) {
        Patch p;
        p.shapes = b.shapes;
        p.center = (b.lo + b.hi) * 0.5f;
        p.radius = 0.5f * glm::length(b.hi - b.lo);
        p.nearCount = static_cast<GLsizei>(b.near.size());
        p.farCount = static_cast<GLsizei>(b.far.size());
        b.near.insert(b.near.end(), b.far.begin(), b.far.end());
        glGenVertexArrays(1, &p.vao);
        glGenBuffers(1, &p.vbo);
        glGenBuffers(1, &p.ibo);
        glBindVertexArray(p.vao);
        glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BakedVertex)),
                     b.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.near.size() * sizeof(std::uint32_t)),
                     b.near.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(BakedVertex));
        GlAttributes::floats(0, 3, stride, offsetof(BakedVertex, position));
        GlAttributes::floats(2, 3, stride, offsetof(BakedVertex, color));
        patches_.push_back(p);
    }
    glBindVertexArray(0);
}

int GlStaticBatch::draw(const CameraView& view) {
    triangles_ = 0;
    if (patches_.empty()) return 0;
    const glm::vec3 eye = view.position();
    std::vector<std::pair<float, const Patch*>> seen;
    for (const Patch& p : patches_) {
        if (view.sees(p.center, p.radius)) seen.emplace_back(glm::length(p.center - eye), &p);
    }
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform1f(uFar_, view.farClip());
    int shapes = 0;
    triangles_ = 0;
    for (const auto& [distance, p] : seen) {
        glBindVertexArray(p->vao);
        if (distance - p->radius > kFarFrom) {
            glDrawElements(GL_TRIANGLES, p->farCount, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(p->nearCount) *
                                                         sizeof(std::uint32_t)));
            triangles_ += p->farCount / 3;
        } else {
            glDrawElements(GL_TRIANGLES, p->nearCount, GL_UNSIGNED_INT, nullptr);
            triangles_ += p->nearCount / 3;
        }
        shapes += p->shapes;
    }
    return shapes;
}

}  // namespace engine
