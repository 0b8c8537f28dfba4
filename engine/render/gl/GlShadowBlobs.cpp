#include "engine/render/gl/GlShadowBlobs.h"

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/render/gl/GlAttributes.h"
#include "engine/render/gl/GlStaticBatch.h"

namespace engine {

namespace {
std::string vertexShader() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aShade;
uniform mat4 uViewProjection;
out float vAlpha;
void main() {
    vAlpha = aShade;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

std::string fragmentShader() {
    return R"(
in float vAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 0.0, vAlpha); }
)";
}

// Segments round a blob: enough for a soft disc a few metres wide. The scenery's small ones (under
// posts and signs, most of them) take fewer, their soft edge hiding the corners; what moves keeps
// the round blob, the player's own among them.
constexpr int kSegments = 12;
constexpr int kSmallSegments = 8;
constexpr float kSmallBlob = 2.0f;
// A blob smaller on screen than this radius, in pixels, is not drawn.
constexpr float kLeastPixels = 0.75f;
}  // namespace

GlShadowBlobs::GlShadowBlobs(bool gles)
    : program_(vertexShader(), fragmentShader(), gles),
      uViewProjection_(program_.uniform("uViewProjection")),
      moving_(makeMesh()) {}

GlShadowBlobs::~GlShadowBlobs() {
    clearStatics();
    glDeleteBuffers(1, &moving_.ibo);
    glDeleteBuffers(1, &moving_.vbo);
    glDeleteVertexArrays(1, &moving_.vao);
}

GlShadowBlobs::Mesh GlShadowBlobs::makeMesh() const {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(BlobShadows::DiscCorner));
    GlAttributes::floats(0, 3, stride, offsetof(BlobShadows::DiscCorner, position));
    GlAttributes::floats(1, 1, stride, offsetof(BlobShadows::DiscCorner, shade));
    glBindVertexArray(0);
    return m;
}

void GlShadowBlobs::fill(Mesh& mesh, const std::vector<BlobShadows::DiscCorner>& corners,
                         const std::vector<std::uint32_t>& indices, GLenum usage) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(BlobShadows::DiscCorner)),
                 corners.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    mesh.count = static_cast<GLsizei>(indices.size());
}

void GlShadowBlobs::clearStatics() {
    for (Mesh& p : patches_) {
        glDeleteBuffers(1, &p.ibo);
        glDeleteBuffers(1, &p.vbo);
        glDeleteVertexArrays(1, &p.vao);
    }
    patches_.clear();
}

void GlShadowBlobs::bakeStatics(const SceneItems& scene, const std::vector<const DrawItem*>& planes) {
    if (scene.staticVersion == bakedVersion_ && planes.size() == bakedPlanes_) return;
    bakedVersion_ = scene.staticVersion;
    bakedPlanes_ = planes.size();
    clearStatics();
    struct Bake {
        std::vector<BlobShadows::DiscCorner> corners;
        std::vector<std::uint32_t> indices;
        glm::vec3 lo{1e30f}, hi{-1e30f};
        int blobs = 0;
    };
    std::map<std::pair<int, int>, Bake> bakes;
    for (const Blob& blob : BlobShadows::find(scene.statics, planes)) {
        Bake& b = bakes[GlStaticBatch::patchOf(blob.center)];
        b.lo = glm::min(b.lo, blob.center - glm::vec3(blob.radius));
        b.hi = glm::max(b.hi, blob.center + glm::vec3(blob.radius));
        ++b.blobs;
        BlobShadows::addDisc(blob, blob.radius < kSmallBlob ? kSmallSegments : kSegments, b.corners,
                             b.indices);
    }
    glBindVertexArray(0);
    for (const auto& [key, b] : bakes) {
        Mesh p = makeMesh();
        fill(p, b.corners, b.indices, GL_STATIC_DRAW);
        p.blobs = b.blobs;
        p.center = 0.5f * (b.lo + b.hi);
        p.radius = 0.5f * glm::length(b.hi - b.lo);
        patches_.push_back(p);
    }
    glBindVertexArray(0);
}

int GlShadowBlobs::draw(const CameraView& view, float height, const SceneItems& scene,
                        const std::vector<const DrawItem*>& planes, float lift) {
    bakeStatics(scene, planes);
    corners_.clear();
    indices_.clear();
    int drawn = 0;
    for (const Blob& blob : BlobShadows::find(scene.moving, planes)) {
        if (!view.sees(blob.center, blob.radius) ||
            view.pixelRadius(blob.center, blob.radius, height) < kLeastPixels) {
            continue;
        }
        BlobShadows::addDisc(blob, kSegments, corners_, indices_);
        ++drawn;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, -lift);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    for (const Mesh& p : patches_) {
        if (!view.sees(p.center, p.radius)) continue;
        glBindVertexArray(p.vao);
        glDrawElements(GL_TRIANGLES, p.count, GL_UNSIGNED_INT, nullptr);
        drawn += p.blobs;
    }
    if (!indices_.empty()) {
        fill(moving_, corners_, indices_, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, moving_.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    return drawn;
}

}  // namespace engine
