/*
 * Keeps static scenery on the GPU as patches, each with a near and a far mesh sharing one vertex
 * and one index buffer. update() rebuilds them all when it is given a new version, and draw()
 * picks the patches in view, sorts them by distance and sends one of the two meshes for each. Both
 * need the GL context to be current, as does the destructor.
 */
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
#include "engine/render/frame/SceneryBake.h"
#include "engine/render/gl/GlAttributes.h"

namespace engine {

namespace {
std::string vertexShader() {
    // Fog is mixed in at the corners, so the fragment stage gets a finished colour to interpolate.
    // The text from Shading goes ahead of main() because GLSL needs kSky and fogAmount declared
    // before use.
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

}  // namespace

GlStaticBatch::GlStaticBatch(bool gles)
    : program_(vertexShader(), Shading::vertexColourFragment(), gles),
      uViewProjection_(program_.uniform("uViewProjection")),
      uEye_(program_.uniform("uEye")),
      uFar_(program_.uniform("uFar")) {}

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
    // version_ starts at 0, so the first set must carry some other number to be baked.
    if (version == version_) return;
    version_ = version;
    clear();

    for (SceneryBake::Patch& b : SceneryBake::bake(items)) {
        Patch p;
        p.shapes = b.shapes;
        p.center = b.center;
        p.radius = b.radius;
        // Both counts are taken before the loop below appends the far indices to b.near; read
        // later, nearCount would cover both meshes.
        p.nearCount = static_cast<GLsizei>(b.near.size());
        p.farCount = static_cast<GLsizei>(b.far.size());
        // One index buffer: the near mesh's triangles, then the far one's into the same corners.
        for (std::uint32_t index : b.far) b.near.push_back(static_cast<std::uint32_t>(b.farFirst) + index);
        glGenVertexArrays(1, &p.vao);
        glGenBuffers(1, &p.vbo);
        glGenBuffers(1, &p.ibo);
        glBindVertexArray(p.vao);
        glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(b.vertices.size() * sizeof(SceneryBake::Vertex)),
                     b.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.near.size() * sizeof(std::uint32_t)),
                     b.near.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(SceneryBake::Vertex));
        GlAttributes::floats(0, 3, stride, offsetof(SceneryBake::Vertex, position));
        // Location 2 matches aColor in the shader; location 1 is not used.
        GlAttributes::floats(2, 3, stride, offsetof(SceneryBake::Vertex, color));
        patches_.push_back(p);
    }
    glBindVertexArray(0);
}

int GlStaticBatch::draw(const CameraView& view) {
    // Reset ahead of the early return, so that triangles() gives 0 when there is nothing to draw.
    triangles_ = 0;
    if (patches_.empty()) return 0;
    const glm::vec3 eye = view.position();
    // The pointers stay good because patches_ does not change during the draw.
    std::vector<std::pair<float, const Patch*>> seen;
    for (const Patch& p : patches_) {
        if (view.sees(p.center, p.radius)) seen.emplace_back(glm::length(p.center - eye), &p);
    }
    // With depth testing on, near patches drawn first let the hidden pixels of later ones be
    // rejected before shading.
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform1f(uFar_, view.farClip());
    int shapes = 0;
    triangles_ = 0;
    for (const auto& [distance, p] : seen) {
        glBindVertexArray(p->vao);
        if (SceneryBake::seenFromAfar(p->radius, distance)) {
            // The far mesh starts after the near one, and the offset is in bytes: with 300 near
            // and 60 far indices it is 300 * 4 = 1200, and 60 / 3 = 20 triangles are counted.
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
