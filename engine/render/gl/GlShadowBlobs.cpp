/*
 * Draws blob shadows as black triangles whose alpha comes from each corner's shade. Blobs of
 * static scenery are baked into patches that stay in GPU buffers until the scene's static version
 * or the number of planes changes, while those of moving items are gathered and uploaded again
 * each draw into one reused mesh. draw() runs both paths with the same shader and blending state,
 * and adds up the blobs of the two.
 */
#include "engine/render/gl/GlShadowBlobs.h"

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/render/frame/BlobBake.h"
#include "engine/render/gl/GlAttributes.h"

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
    // The vertex array records this binding, so it must be bound first; later draws then find
    // their indices by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(BlobShadows::DiscCorner));
    // Locations 0 and 1 match aPosition and aShade in the vertex shader.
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
    // No index buffer is bound here because the mesh's vertex array brings its own. Binding
    // another vertex array before this line would overwrite that one's indices.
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
    // bakedPlanes_ starts at SIZE_MAX, so the first call bakes even if the scene's version is
    // still 0.
    if (scene.staticVersion == bakedVersion_ && planes.size() == bakedPlanes_) return;
    bakedVersion_ = scene.staticVersion;
    bakedPlanes_ = planes.size();
    clearStatics();
    glBindVertexArray(0);
    for (const BlobBake::Patch& b : BlobBake::bake(scene.statics, planes)) {
        Mesh p = makeMesh();
        fill(p, b.corners, b.indices, GL_STATIC_DRAW);
        p.blobs = b.blobs;
        p.center = b.center;
        p.radius = b.radius;
        // Mesh is a plain set of GL names with no destructor, so the copy is harmless and
        // clearStatics() is what frees the buffers.
        patches_.push_back(p);
    }
    glBindVertexArray(0);
}

int GlShadowBlobs::draw(const CameraView& view, float height, const SceneItems& scene,
                        const std::vector<const DrawItem*>& planes, float lift) {
    bakeStatics(scene, planes);
    corners_.clear();
    indices_.clear();
    // The count starts with the moving blobs; each visible patch adds its own below.
    int drawn = BlobBake::gather(view, height, scene.moving, planes, corners_, indices_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blobs are tested against the scene's depth but write none, so overlapping ones blend instead
    // of hiding each other.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The factor is zero, so the slope of the ground plays no part; the negative units pull the
    // discs towards the eye, off the surface they lie on.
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
        // fill() leaves the mesh's vertex array bound, which the draw call after it relies on.
        fill(moving_, corners_, indices_, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, moving_.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask too, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    return drawn;
}

}  // namespace engine
