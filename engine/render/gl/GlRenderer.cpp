#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/render/Shading.h"

namespace engine {

namespace {
std::string vertexShader() {
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uExtents;
uniform vec3 uColor;
uniform vec3 uEye;
uniform float uFar;
out vec3 vColor;
)") + Shading::glslFunctions() +
           ShapeMesh::glslFunctions() + R"(
void main() {
    vec4 world = uModel * vec4(shapeLocal(aPosition, aCap, uExtents), 1.0);
    vec3 n = normalize(mat3(uModel) * shapeNormal(aNormal, aCap, uExtents));
    // Fog by vertex: the shapes' faces are small against the distances where fog shows, and planes
    // are split into cells; shading per pixel would cost a software rasterizer a third of its time.
    vColor = mix(lit(uColor, n), kSky, fogAmount(length(world.xyz - uEye), uFar));
    gl_Position = uViewProjection * world;
}
)";
}

std::string fragmentShader() {
    return R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";
}
}  // namespace

GlRenderer::GlRenderer(bool gles)
    : program_(vertexShader(), fragmentShader(), gles),
      uModel_(program_.uniform("uModel")),
      uViewProjection_(program_.uniform("uViewProjection")),
      uExtents_(program_.uniform("uExtents")),
      uColor_(program_.uniform("uColor")),
      uEye_(program_.uniform("uEye")),
      uFar_(program_.uniform("uFar")) {
    for (int k = 0; k < kShapeKindCount; ++k) {
        const ShapeMesh mesh = ShapeMesh::make(static_cast<ShapeKind>(k));
        MeshBuffers& b = meshes_[k];
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(ShapeVertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, cap)));
        b.count = static_cast<GLsizei>(mesh.indices().size());
    }
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (MeshBuffers& b : meshes_) {
        glDeleteBuffers(1, &b.ibo);
        glDeleteBuffers(1, &b.vbo);
        glDeleteVertexArrays(1, &b.vao);
    }
}

void GlRenderer::drawScene(glm::ivec2 size, const CameraView* view, const std::vector<DrawItem>& items) {
    drawn_ = 0;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(Shading::kSky.r, Shading::kSky.g, Shading::kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The view mirrors the left-handed world, so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view->viewProjection()));
    const glm::vec3 eye = view->position();
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform1f(uFar_, view->farClip());
    // Nearest first, and the ground (planes) last, smallest first: what stands behind or beneath
    // then fails the depth test before it is shaded, which is most of a software rasterizer's cost.
    order_.clear();
    for (const DrawItem& item : items) {
        if (!view->sees(item.boundsCenter, item.boundsRadius)) continue;
        const float key =
            item.kind == ShapeKind::Plane ? 1e30f + item.boundsRadius : glm::length(item.boundsCenter - eye);
        order_.emplace_back(key, &item);
    }
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, entry] : order_) {
        const DrawItem& item = *entry;
        const MeshBuffers& b = meshes_[static_cast<int>(item.kind)];
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform3f(uExtents_, item.extents.x, item.extents.y, item.extents.z);
        glUniform3f(uColor_, item.color.r, item.color.g, item.color.b);
        glBindVertexArray(b.vao);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

Image GlRenderer::readPixels(glm::ivec2 size) {
    Image image(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    image.flipRows();
    std::uint8_t* p = image.data();
    for (std::size_t i = 3; i < static_cast<std::size_t>(size.x) * size.y * 4; i += 4) p[i] = 255;
    return image;
}

}  // namespace engine
