#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "engine/render/GroundCarve.h"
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

constexpr int kSkyRows = 36;
constexpr int kSkyColumns = 32;
// Half the side of the sun's square, a unit away: a little more than the tangent of the glow's
// angular radius, so the square holds all of it.
const float kSunHalfSide = 1.05f * std::tan(std::acos(Shading::kSunGlow));
// Polygon offset units between decks that lie on one another (the smaller is lifted).
constexpr float kDeckOffset = 4.0f;
// A shape smaller on screen than this radius, in pixels, is not drawn: it would cover no pixel's
// centre, or one at most.
constexpr float kLeastPixels = 0.5f;
// The fog is worked out by vertex, so a piece of ground is divided into cells no longer than this
// share of the far plane's distance (as far as its finest mesh allows).
constexpr float kGroundCell = 0.05f;

MeshDetail pieceDetail(const GroundPiece& piece, float farClip) {
    const float cells = std::max(piece.size.x, piece.size.y) / (kGroundCell * farClip);
    const int medium = ShapeMesh::planeCells(MeshDetail::Medium);
    return cells > static_cast<float>(medium) ? MeshDetail::High
           : cells > 1                        ? MeshDetail::Medium
                                              : MeshDetail::Low;
}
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
    std::vector<float> points;
    for (int r = 0; r <= kSkyRows; ++r) {
        for (int c = 0; c <= kSkyColumns; ++c) {
            points.insert(points.end(), {-1.0f + 2.0f * static_cast<float>(c) / kSkyColumns,
                                         -1.0f + 2.0f * static_cast<float>(r) / kSkyRows});
        }
    }
    std::vector<std::uint32_t>& indices = skyIndices_;
    for (int r = 0; r < kSkyRows; ++r) {
        for (int c = 0; c < kSkyColumns; ++c) {
            const auto at = [](int row, int column) {
                return static_cast<std::uint32_t>(row * (kSkyColumns + 1) + column);
            };
            indices.insert(indices.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r, c),
                                           at(r + 1, c + 1), at(r + 1, c)});
        }
    }
    glGenVertexArrays(1, &sky_.vao);
    glGenBuffers(1, &sky_.vbo);
    glGenBuffers(1, &sky_.ibo);
    glBindVertexArray(sky_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, sky_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 nullptr, GL_STREAM_DRAW);
    GlAttributes::floats(0, 2, 2 * sizeof(float), 0);
    sky_.count = static_cast<GLsizei>(indices.size());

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
    // Nearest first, and the ground (planes) last, smallest first: what stands behind or beneath
    // then fails the depth test before it is shaded, which is most of a software rasterizer's cost.
    order_.clear();
    const float height = static_cast<float>(size.y);
    for (const DrawItem& item : scene.moving) {
        if (item.kind == ShapeKind::Plane || !view.sees(item.boundsCenter, item.boundsRadius)) continue;
        const float pixels = view.pixelRadius(item.boundsCenter, item.boundsRadius, height);
        if (pixels < kLeastPixels) continue;
        order_.push_back({glm::length(item.boundsCenter - eye), ShapeMesh::detailFor(pixels), &item});
    }
    // The ground: the level planes are drawn as their cut pieces (scene.ground), so that each pixel
    // of ground is laid once; those that could not be cut are drawn whole.
    for (const DrawItem* plane : scene.uncut) {
        if (view.sees(plane->boundsCenter, plane->boundsRadius))
            order_.push_back({1e30f + plane->boundsRadius, MeshDetail::High, plane});
    }
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) { return a.key < b.key; });
    // The cut ground's bands lie on one another from the lowest up, each lifted a step; planes that
    // could not be cut lie above them all, pushed apart by their rank among themselves (seen or
    // not, so that a deck's offset does not change as others leave the view): the smaller nearer.
    deckSizes_.clear();
    for (const DrawItem* plane : scene.uncut) deckSizes_.push_back(plane->boundsRadius);
    std::sort(deckSizes_.begin(), deckSizes_.end());
    const int decks = scene.groundLayers + static_cast<int>(deckSizes_.size());
    // One instanced draw for each mesh: a software rasterizer pays more for a draw than for the
    // few hundred corners of a figure's limb. The instances keep their order within a mesh, nearest
    // first; the planes that could not be cut follow, each a draw of its own for its offset, and
    // then the ground's pieces, one draw for each band and detail.
    std::array<std::array<std::size_t, kMeshDetailCount>, kShapeKindCount> counts{}, next{};
    std::size_t shapes = 0;
    for (const Ordered& entry : order_) {
        if (entry.item->kind == ShapeKind::Plane) continue;
        ++counts[static_cast<int>(entry.item->kind)][static_cast<int>(entry.detail)];
        ++shapes;
    }
    std::size_t at = 0;
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            next[k][d] = at;
            at += counts[k][d];
        }
    }
    instances_.resize(order_.size());
    std::size_t planeAt = shapes;
    for (const Ordered& entry : order_) {
        const DrawItem& item = *entry.item;
        const std::size_t slot = item.kind == ShapeKind::Plane
                                     ? planeAt++
                                     : next[static_cast<int>(item.kind)][static_cast<int>(entry.detail)]++;
        instances_[slot] = {item.model, item.extents, item.color};
    }
    const std::size_t piecesAt = instances_.size();
    pieceRuns_.clear();
    for (const GroundPiece& piece : scene.ground) {
        if (!view.sees(piece.center, piece.radius())) continue;
        pieceRuns_.push_back({pieceDetail(piece, view.farClip()), &piece});
    }
    std::sort(pieceRuns_.begin(), pieceRuns_.end(), [](const PieceRun& a, const PieceRun& b) {
        return a.piece->layer != b.piece->layer ? a.piece->layer < b.piece->layer : a.detail < b.detail;
    });
    for (const PieceRun& run : pieceRuns_) {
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
    const auto lifted = [](float lift) {
        if (lift > 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(0.0f, -lift);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    };
    const MeshBuffers& deck = meshes_[static_cast<int>(ShapeKind::Plane)][0];
    glBindVertexArray(deck.vao);
    for (const Ordered& entry : order_) {
        const DrawItem& item = *entry.item;
        if (item.kind != ShapeKind::Plane) continue;
        const auto rank =
            std::lower_bound(deckSizes_.begin(), deckSizes_.end(), item.boundsRadius) - deckSizes_.begin();
        lifted(kDeckOffset * static_cast<float>(decks - 1 - rank));
        pointInstances(at++);
        glDrawElementsInstanced(GL_TRIANGLES, deck.count, GL_UNSIGNED_INT, nullptr, 1);
        ++drawn_;
        triangles_ += deck.count / 3;
    }
    at = piecesAt;
    for (std::size_t first = 0; first < pieceRuns_.size();) {
        std::size_t end = first + 1;
        while (end < pieceRuns_.size() && pieceRuns_[end].piece->layer == pieceRuns_[first].piece->layer &&
               pieceRuns_[end].detail == pieceRuns_[first].detail) {
            ++end;
        }
        const MeshBuffers& b =
            meshes_[static_cast<int>(ShapeKind::Plane)][static_cast<int>(pieceRuns_[first].detail)];
        const auto n = static_cast<GLsizei>(end - first);
        lifted(kDeckOffset * static_cast<float>(pieceRuns_[first].piece->layer));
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
        blobsDrawn_ = blobs_.draw(view, height, scene, scene.planes, kDeckOffset * static_cast<float>(decks));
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
    skyAbove_.assign(static_cast<std::size_t>(kSkyRows + 1) * (kSkyColumns + 1), 0);
    for (int r = 0; r <= kSkyRows; ++r) {
        for (int c = 0; c <= kSkyColumns; ++c) {
            const glm::vec4 far = inverse * glm::vec4(-1.0f + 2.0f * static_cast<float>(c) / kSkyColumns,
                                                      -1.0f + 2.0f * static_cast<float>(r) / kSkyRows, 1, 1);
            skyAbove_[static_cast<std::size_t>(r) * (kSkyColumns + 1) + c] = far.y / far.w - eye.y > 0;
        }
    }
    skyDrawn_.clear();
    for (std::size_t cell = 0; cell * 6 < skyIndices_.size(); ++cell) {
        const std::uint32_t* corners = &skyIndices_[cell * 6];
        if (skyAbove_[corners[0]] || skyAbove_[corners[1]] || skyAbove_[corners[2]] || skyAbove_[corners[5]])
            skyDrawn_.insert(skyDrawn_.end(), corners, corners + 6);
    }
    glBindVertexArray(sky_.vao);
    if (!skyDrawn_.empty()) {
        // New storage each frame rather than writing into the old: the rasterizer may still be
        // drawing the last frame's sky from it, and a write would wait for that.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(skyDrawn_.size() * sizeof(std::uint32_t)), skyDrawn_.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyDrawn_.size()), GL_UNSIGNED_INT, nullptr);
    }

    glUseProgram(sunProgram_.id());
    glUniformMatrix4fv(uSunViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection()));
    glUniform3f(uSunEye_, eye.x, eye.y, eye.z);
    const glm::vec3 right = glm::normalize(glm::cross(Shading::kToSun, glm::vec3(0, 1, 0))) * kSunHalfSide;
    const glm::vec3 up = glm::normalize(glm::cross(right, Shading::kToSun)) * kSunHalfSide;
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
