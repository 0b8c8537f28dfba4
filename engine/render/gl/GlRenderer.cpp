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
    : shapes_(gles),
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
    makeSkyGrid();
    glBindVertexArray(0);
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

GlRenderer::~GlRenderer() {
    for (MeshBuffers* b : {&sky_, &sun_}) {
        if (b->ibo) glDeleteBuffers(1, &b->ibo);
        glDeleteBuffers(1, &b->vbo);
        glDeleteVertexArrays(1, &b->vao);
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
    const float height = static_cast<float>(size.y);
    plan_.make(view, height, scene);
    // The shapes by mesh, nearest first within each, then the planes that could not be cut, then
    // the ground's pieces by band and detail: one stream, drawn in runs that share a deck offset.
    std::array<std::array<std::size_t, kMeshDetailCount>, kShapeKindCount> counts{};
    for (const ScenePlan::Shape& shape : plan_.shapes()) {
        ++counts[static_cast<int>(shape.item->kind)][static_cast<int>(shape.detail)];
    }
    std::array<std::array<std::size_t, kMeshDetailCount>, kShapeKindCount> next{};
    std::size_t at = 0;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            next[k][d] = at;
            at += counts[k][d];
        }
    }
    ordered_.resize(plan_.shapes().size());
    for (const ScenePlan::Shape& shape : plan_.shapes()) {
        ordered_[next[static_cast<int>(shape.item->kind)][static_cast<int>(shape.detail)]++] = &shape;
    }
    shapes_.clear();
    for (const ScenePlan::Shape* shape : ordered_) {
        const DrawItem& item = *shape->item;
        shapes_.add(item.kind, shape->detail, item.model, item.extents, item.color);
        triangles_ += shapes_.triangles(item.kind, shape->detail);
    }
    drawn_ += static_cast<int>(ordered_.size());
    // Runs of the stream: [end of the run, deck step].
    runs_.clear();
    runs_.emplace_back(shapes_.indices(), 0);
    for (const ScenePlan::Deck& deck : plan_.decks()) {
        const DrawItem& plane = *deck.plane;
        runs_.emplace_back(
            shapes_.add(ShapeKind::Plane, MeshDetail::High, plane.model, plane.extents, plane.color),
            deck.step);
        triangles_ += shapes_.triangles(ShapeKind::Plane, MeshDetail::High);
        ++drawn_;
    }
    for (const ScenePlan::Piece& run : plan_.pieces()) {
        const GroundPiece& p = *run.piece;
        const std::size_t end =
            shapes_.add(ShapeKind::Plane, run.detail, glm::translate(glm::mat4(1.0f), p.center),
                        glm::vec3(p.size.x, 1, p.size.y), p.color);
        if (runs_.back().second == p.layer) {
            runs_.back().first = end;
        } else {
            runs_.emplace_back(end, p.layer);
        }
        triangles_ += shapes_.triangles(ShapeKind::Plane, run.detail);
        ++drawn_;
    }
    shapes_.send(view);
    std::size_t first = 0;
    for (const auto& [end, step] : runs_) {
        if (end == first) continue;
        if (step > 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.0f, -kDeckOffset * static_cast<float>(step));
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        shapes_.draw(first, end);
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
