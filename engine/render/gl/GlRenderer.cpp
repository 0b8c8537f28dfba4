#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "engine/render/Shading.h"
#include "engine/render/gl/GlAttributes.h"

namespace engine {

namespace {
std::string vertexShader() {
    return std::string(R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
// By instance: where the shape stands (its columns), its extents and colour.
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aExtents;
layout(location = 8) in vec3 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uFar;
out vec3 vColor;
)") + Shading::glslFunctions() +
           ShapeMesh::glslFunctions() + R"(
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(shapeLocal(aPosition, aCap, aExtents), 1.0);
    vec3 n = normalize(mat3(model) * shapeNormal(aNormal, aCap, aExtents));
    // Fog by vertex: the shapes' faces are small against the distances where fog shows, and planes
    // are split into cells; shading per pixel would cost a software rasterizer a third of its time.
    vColor = mix(lit(aColor, n), kSky, fogAmount(length(world.xyz - uEye), uFar));
    gl_Position = uViewProjection * world;
}
)";
}

// The sky: a grid over the screen at the far plane. The gradient is worked out by vertex, since on a
// software rasterizer a sum per pixel over the whole screen costs more than the town itself; the
// grid is fine enough that the colour between vertices follows it.
std::string skyVertexShader() {
    return Shading::glslFunctions() + R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
out vec3 vColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(aNdc, 1.0, 1.0);
    vColor = skyGradient(normalize(far.xyz / far.w - uEye));
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";
}

// The sun with its glow: a small square at the far plane around the sun's direction, coloured by
// pixel so that the disc keeps its edge.
std::string sunVertexShader() {
    return Shading::glslFunctions() + R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
    vDirection = kToSun + uRight * aCorner.x + uUp * aCorner.y;
    gl_Position = uViewProjection * vec4(uEye + vDirection, 1.0);
    gl_Position.z = gl_Position.w;
}
)";
}

std::string sunFragmentShader() {
    return Shading::glslFunctions() + R"(
in vec3 vDirection;
out vec4 fragColor;
void main() { fragColor = vec4(skyColor(normalize(vDirection)), 1.0); }
)";
}

// Polygon offset units between decks that lie on one another (the smaller is lifted).
constexpr float kDeckOffset = 4.0f;
}  // namespace

GlRenderer::GlRenderer(bool gles)
    : program_(vertexShader(), Shading::vertexColourFragment(), gles),
      uViewProjection_(program_.uniform("uViewProjection")),
      uEye_(program_.uniform("uEye")),
      uFar_(program_.uniform("uFar")),
      skyProgram_(skyVertexShader(), Shading::vertexColourFragment(), gles),
      uSkyInverse_(skyProgram_.uniform("uInverseViewProjection")),
      uSkyEye_(skyProgram_.uniform("uEye")),
      sunProgram_(sunVertexShader(), sunFragmentShader(), gles),
      uSunViewProjection_(sunProgram_.uniform("uViewProjection")),
      uSunEye_(sunProgram_.uniform("uEye")),
      uSunRight_(sunProgram_.uniform("uRight")),
      uSunUp_(sunProgram_.uniform("uUp")),
      scenery_(gles),
      blobs_(gles) {
    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes_[k][d] = upload(ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d)));
        }
    }
    makeSkyGrid();
    glBindVertexArray(0);
}

GlRenderer::MeshBuffers GlRenderer::upload(const ShapeMesh& mesh) {
    MeshBuffers b;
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
    GlAttributes::floats(0, 3, stride, offsetof(ShapeVertex, position));
    GlAttributes::floats(1, 3, stride, offsetof(ShapeVertex, normal));
    GlAttributes::floats(2, 1, stride, offsetof(ShapeVertex, cap));
    for (GLuint at = kFirstInstanceAttribute; at < kFirstInstanceAttribute + 6; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    b.count = static_cast<GLsizei>(mesh.indices().size());
    return b;
}

void GlRenderer::makeSkyGrid() {
    glGenVertexArrays(1, &sky_.vao);
    glGenBuffers(1, &sky_.vbo);
    glGenBuffers(1, &sky_.ibo);
    glBindVertexArray(sky_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sky_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyGrid_.points().size() * sizeof(glm::vec2)),
                 skyGrid_.points().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_.ibo);
    GlAttributes::floats(0, 2, sizeof(glm::vec2), 0);

    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &sun_.vao);
    glGenBuffers(1, &sun_.vbo);
    glBindVertexArray(sun_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sun_.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    GlAttributes::floats(0, 2, 2 * sizeof(float), 0);
    sun_.count = 6;
}

void GlRenderer::pointInstances(std::size_t first) const {
    // The instance attributes of the bound mesh read the instance buffer from `first` on.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
        GlAttributes::point(kFirstInstanceAttribute + c, 4, stride,
                            base + offsetof(Instance, model) + c * sizeof(glm::vec4));
    }
    GlAttributes::point(kFirstInstanceAttribute + 4, 3, stride, base + offsetof(Instance, extents));
    GlAttributes::point(kFirstInstanceAttribute + 5, 3, stride, base + offsetof(Instance, color));
}

GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &instanceVbo_);
    for (MeshBuffers* b : {&sky_, &sun_}) {
        if (b->ibo) glDeleteBuffers(1, &b->ibo);
        glDeleteBuffers(1, &b->vbo);
        glDeleteVertexArrays(1, &b->vao);
    }
    for (auto& details : meshes_) {
        for (MeshBuffers& b : details) {
            glDeleteBuffers(1, &b.ibo);
            glDeleteBuffers(1, &b.vbo);
            glDeleteVertexArrays(1, &b.vao);
        }
    }
}

void GlRenderer::clear(glm::ivec2 size) {
    drawn_ = 0;
    blobsDrawn_ = 0;
    triangles_ = 0;
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(Shading::kSky.r, Shading::kSky.g, Shading::kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::drawScene(glm::ivec2 size, const CameraView& view, const SceneItems& scene,
                           ShadowMode shadows) {
    // A clear is the cheapest fill there is: it lays the horizon's colour, which is the sky's
    // wherever the view looks level or down, so the sky's grid is drawn only above the horizon.
    clear(size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The view mirrors the left-handed world, so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The baked scenery first, nearest first: it hides much of what stands behind it.
    scenery_.update(scene.statics, scene.staticVersion);
    drawn_ += scenery_.draw(view);
    triangles_ += scenery_.triangles();
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    const glm::vec3 eye = view.position();
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    glUniform1f(uFar_, view.farClip());
    const float height = static_cast<float>(size.y);
    plan_.make(view, height, scene);
    // One instanced draw for each mesh: a software rasterizer pays more for a draw than for the
    // few hundred corners of a figure's limb. The instances keep their order within a mesh, nearest
    // first; the planes that could not be cut follow, each a draw of its own for its offset, and
    // then the ground's pieces, one draw for each band and detail.
    std::array<std::array<std::size_t, kMeshDetailCount>, kShapeKindCount> counts{}, next{};
    for (const ScenePlan::Shape& shape : plan_.shapes()) {
        ++counts[static_cast<int>(shape.item->kind)][static_cast<int>(shape.detail)];
    }
    std::size_t at = 0;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            next[k][d] = at;
            at += counts[k][d];
        }
    }
    instances_.resize(plan_.shapes().size());
    for (const ScenePlan::Shape& shape : plan_.shapes()) {
        const DrawItem& item = *shape.item;
        instances_[next[static_cast<int>(item.kind)][static_cast<int>(shape.detail)]++] = {
            item.model, item.extents, item.color};
    }
    for (const ScenePlan::Deck& deck : plan_.decks()) {
        instances_.push_back({deck.plane->model, deck.plane->extents, deck.plane->color});
    }
    const std::size_t piecesAt = instances_.size();
    for (const ScenePlan::Piece& run : plan_.pieces()) {
        const GroundPiece& p = *run.piece;
        instances_.push_back(
            {glm::translate(glm::mat4(1.0f), p.center), glm::vec3(p.size.x, 1, p.size.y), p.color});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    at = 0;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            const auto n = static_cast<GLsizei>(counts[k][d]);
            if (n == 0) continue;
            const MeshBuffers& b = meshes_[k][d];
            glBindVertexArray(b.vao);
            pointInstances(at);
            glDrawElementsInstanced(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr, n);
            at += counts[k][d];
            drawn_ += n;
            triangles_ += static_cast<long>(b.count / 3) * n;
        }
    }
    const auto lifted = [](int steps) {
        if (steps > 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.0f, -kDeckOffset * static_cast<float>(steps));
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    };
    const MeshBuffers& deckMesh = meshes_[static_cast<int>(ShapeKind::Plane)][0];
    glBindVertexArray(deckMesh.vao);
    for (const ScenePlan::Deck& deck : plan_.decks()) {
        lifted(deck.step);
        pointInstances(at++);
        glDrawElementsInstanced(GL_TRIANGLES, deckMesh.count, GL_UNSIGNED_INT, nullptr, 1);
        ++drawn_;
        triangles_ += deckMesh.count / 3;
    }
    at = piecesAt;
    const auto& pieces = plan_.pieces();
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t end = first + 1;
        while (end < pieces.size() && pieces[end].piece->layer == pieces[first].piece->layer &&
               pieces[end].detail == pieces[first].detail) {
            ++end;
        }
        const MeshBuffers& b =
            meshes_[static_cast<int>(ShapeKind::Plane)][static_cast<int>(pieces[first].detail)];
        const auto n = static_cast<GLsizei>(end - first);
        lifted(pieces[first].piece->layer);
        glBindVertexArray(b.vao);
        pointInstances(at);
        glDrawElementsInstanced(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr, n);
        at += end - first;
        drawn_ += n;
        triangles_ += static_cast<long>(b.count / 3) * n;
        first = end;
    }
    glDisable(GL_CULL_FACE);
    if (shadows != ShadowMode::Off) {
        blobsDrawn_ =
            blobs_.draw(view, height, scene, scene.planes, kDeckOffset * static_cast<float>(plan_.steps()));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawSky(view);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::drawSky(const CameraView& view) {
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(skyProgram_.id());
    const glm::mat4 inverse = glm::inverse(view.viewProjection());
    glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    const glm::vec3 eye = view.position();
    glUniform3f(uSkyEye_, eye.x, eye.y, eye.z);
    // Only the cells with a corner above the horizon: below it the clear's colour is the sky's.
    const std::vector<std::uint32_t>& cells = skyGrid_.above(inverse, eye);
    glBindVertexArray(sky_.vao);
    if (!cells.empty()) {
        // New storage each frame rather than writing into the old: the rasterizer may still be
        // drawing the last frame's sky from it, and a write would wait for that.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(std::uint32_t)),
                     cells.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cells.size()), GL_UNSIGNED_INT, nullptr);
    }

    glUseProgram(sunProgram_.id());
    glUniformMatrix4fv(uSunViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3f(uSunEye_, eye.x, eye.y, eye.z);
    const auto [right, up] = SkyGrid::sunHalfSides();
    glUniform3f(uSunRight_, right.x, right.y, right.z);
    glUniform3f(uSunUp_, up.x, up.y, up.z);
    glBindVertexArray(sun_.vao);
    glDrawArrays(GL_TRIANGLES, 0, sun_.count);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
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
