/*
 * Gathers shapes into one vertex and index stream in CPU memory, uploads it once and draws ranges
 * of it. A frame goes clear(), add() for each shape, send(), then draw() for each run. add()
 * returns the index count so far, which the caller keeps as the end of a run, so the order of
 * adding fixes what a range covers. draw() binds nothing itself: it relies on the program and
 * vertex array that send() left bound.
 */
#include "engine/render/gl/GlShapeStream.h"

#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <string>

#include "engine/render/Shading.h"
#include "engine/render/gl/GlAttributes.h"

namespace engine {

namespace {
// The locations 0 to 2 must match the attributes set up in the constructor. The shared functions
// go in before main, since GLSL needs them declared ahead of their use.
std::string vertexShader() {
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uFar;
out vec3 vColor;
)") + Shading::glslFunctions() +
           R"(
void main() {
    // Fog by vertex: the shapes' faces are small against the distances where fog shows, and planes
    // are split into cells; shading per pixel would cost a software rasterizer a third of its time.
    vColor = mix(lit(aColor, aNormal), kSky, fogAmount(length(aPosition - uEye), uFar));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}
}  // namespace

GlShapeStream::GlShapeStream(bool gles)
    : program_(vertexShader(), Shading::vertexColourFragment(), gles),
      uViewProjection_(program_.uniform("uViewProjection")),
      uEye_(program_.uniform("uEye")),
      uFar_(program_.uniform("uFar")) {
    // Each kind and detail is meshed once here, so add() only looks a mesh up and places its
    // corners.
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes_[k][d] = ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d));
        }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer's binding is recorded in the bound vertex array, which is why send() can
    // fill it after binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    GlAttributes::floats(0, 3, stride, offsetof(Vertex, position));
    GlAttributes::floats(1, 3, stride, offsetof(Vertex, normal));
    GlAttributes::floats(2, 3, stride, offsetof(Vertex, color));
    glBindVertexArray(0);
}

GlShapeStream::~GlShapeStream() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlShapeStream::clear() {
    vertices_.clear();
    indices_.clear();
}

std::size_t GlShapeStream::add(ShapeKind kind, MeshDetail detail, const glm::mat4& model, glm::vec3 extents,
                               glm::vec3 color) {
    const ShapeMesh& mesh = meshes_[static_cast<int>(kind)][static_cast<int>(detail)];
    // The model's upper 3x3 turns normals rightly only while the model has no uneven scale; a
    // shape's size comes in through `extents` instead.
    const glm::mat3 turn(model);
    // Mesh indices count from zero, so they are shifted by the vertices already held: with 24 in
    // the stream, a mesh's index 2 becomes 26.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const ShapeVertex& v : mesh.vertices()) {
        const glm::vec3 at = glm::vec3(model * glm::vec4(ShapeMesh::shapeLocal(v, extents), 1.0f));
        vertices_.push_back({at, glm::normalize(turn * ShapeMesh::shapeNormal(v, extents)), color});
    }
    for (std::uint32_t index : mesh.indices()) indices_.push_back(base + index);
    return indices_.size();
}

void GlShapeStream::send(const CameraView& view) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    const glm::vec3 eye = view.position();
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform1f(uFar_, view.farClip());
    glBindVertexArray(vao_);
    // New storage each frame rather than writing into the old: the rasterizer may still be drawing
    // the last frame from it, and a write would wait for that.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
}

// An empty or reversed range draws nothing; this also keeps the unsigned subtraction below from
// wrapping round.
void GlShapeStream::draw(std::size_t first, std::size_t end) const {
    if (end <= first) return;
    // The last argument is a byte offset into the bound index buffer, not a pointer: for [36, 72)
    // it is 144, and 36 indices make 12 triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
}

long GlShapeStream::triangles(ShapeKind kind, MeshDetail detail) const {
    return static_cast<long>(meshes_[static_cast<int>(kind)][static_cast<int>(detail)].indices().size() / 3);
}

}  // namespace engine
