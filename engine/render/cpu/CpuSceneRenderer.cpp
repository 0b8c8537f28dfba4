#include "engine/render/cpu/CpuSceneRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Shading.h"

namespace engine {

CpuSceneRenderer::CpuSceneRenderer(int helpers, CpuRaster::Path path) : raster_(helpers, path) {
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes_[k][d] = ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d));
        }
    }
}

glm::ivec2 CpuSceneRenderer::sceneSize(glm::ivec2 window, float scale) {
    if (scale >= 1.0f) return window;
    return glm::max(glm::ivec2(glm::vec2(window) * scale + 0.5f), glm::ivec2(1));
}

void CpuSceneRenderer::clear(glm::ivec2 size, CpuRaster::Channels channels, std::uint32_t* pixels,
                             int pitch) {
    drawn_ = 0;
    blobs_ = 0;
    raster_.begin(size, Shading::kSky, channels);
    raster_.finish(pixels, pitch);
}

glm::vec3 CpuSceneRenderer::fogged(glm::vec3 color, float distance) const {
    // Shading::fog, with what is the same for the whole frame worked out once.
    const float fog = std::clamp((distance - fogStart_) * fogScale_, 0.0f, 1.0f);
    return color + (Shading::kSky - color) * fog;
}

void CpuSceneRenderer::drawScene(glm::ivec2 size, const CameraView& view, const SceneItems& scene,
                                 ShadowMode shadows, CpuRaster::Channels channels, std::uint32_t* pixels,
                                 int pitch) {
    prepare(size, view, scene, shadows, channels);
    finish(pixels, pitch);
}

void CpuSceneRenderer::finish(std::uint32_t* pixels, int pitch, const CpuRaster::Overlay* overlay) {
    raster_.finish(pixels, pitch, overlay);
}

void CpuSceneRenderer::prepare(glm::ivec2 size, const CameraView& view, const SceneItems& scene,
                               ShadowMode shadows, CpuRaster::Channels channels) {
    view_ = &view;
    eye_ = view.position();
    fogStart_ = view.farClip() * Shading::kFogStart;
    fogScale_ = view.farClip() > fogStart_ ? 1.0f / (view.farClip() - fogStart_) : 1e30f;
    drawn_ = 0;
    blobs_ = 0;
    raster_.begin(size, Shading::kSky, channels);
    // The baked scenery first, nearest first: it hides much of what stands behind it.
    addScenery(scene);
    const float height = static_cast<float>(size.y);
    plan_.make(view, height, scene);
    for (const ScenePlan::Shape& shape : plan_.shapes()) {
        const DrawItem& item = *shape.item;
        addShape(meshes_[static_cast<int>(item.kind)][static_cast<int>(shape.detail)], item.model,
                 item.extents, item.color, 0);
    }
    for (const ScenePlan::Deck& deck : plan_.decks()) {
        const DrawItem& plane = *deck.plane;
        addShape(meshes_[static_cast<int>(ShapeKind::Plane)][0], plane.model, plane.extents, plane.color,
                 kDeckBias * static_cast<float>(deck.step));
    }
    for (const ScenePlan::Piece& run : plan_.pieces()) {
        const GroundPiece& p = *run.piece;
        addShape(meshes_[static_cast<int>(ShapeKind::Plane)][static_cast<int>(run.detail)],
                 glm::translate(glm::mat4(1.0f), p.center), glm::vec3(p.size.x, 1, p.size.y), p.color,
                 kDeckBias * static_cast<float>(p.layer));
    }
    drawn_ += static_cast<int>(plan_.shapes().size() + plan_.decks().size() + plan_.pieces().size());
    if (shadows != ShadowMode::Off) addBlobs(height, scene);
    addSky();
    view_ = nullptr;
}

void CpuSceneRenderer::addShape(const ShapeMesh& mesh, const glm::mat4& model, glm::vec3 extents,
                                glm::vec3 color, float bias) {
    // A shape's model only turns and moves it: its normals stay unit length once turned, and a
    // corner's distance to the eye is its distance to the eye brought into the shape's own space.
    const glm::mat3 turn(model);
    const glm::mat4 toClip = view_->viewProjection() * model;
    const glm::vec3 eye = glm::transpose(turn) * (eye_ - glm::vec3(model[3]));
    corners_.resize(mesh.vertices().size());
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const ShapeVertex& v = mesh.vertices()[i];
        const glm::vec3 local = ShapeMesh::shapeLocal(v, extents);
        const glm::vec3 lit = Shading::lit(color, turn * ShapeMesh::shapeNormal(v, extents));
        corners_[i] = {toClip * glm::vec4(local, 1.0f), fogged(lit, glm::length(local - eye)), 1};
    }
    raster_.mesh(corners_.data(), corners_.size(), mesh.indices().data(), mesh.indices().size(),
                 CpuRaster::Mode::Solid, bias);
}

void CpuSceneRenderer::addScenery(const SceneItems& scene) {
    if (scene.staticVersion != sceneryVersion_) {
        sceneryVersion_ = scene.staticVersion;
        scenery_ = SceneryBake::bake(scene.statics);
    }
    const glm::vec3 eye = view_->position();
    seen_.clear();
    for (const SceneryBake::Patch& p : scenery_) {
        if (view_->sees(p.center, p.radius)) seen_.emplace_back(glm::length(p.center - eye), &p);
    }
    std::sort(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const glm::mat4& toClip = view_->viewProjection();
    for (const auto& [distance, p] : seen_) {
        // The near mesh's corners come first, the far one's after them.
        const bool far = SceneryBake::seenFromAfar(p->radius, distance);
        const std::size_t from = far ? p->farFirst : 0, to = far ? p->vertices.size() : p->farFirst;
        corners_.resize(to - from);
        for (std::size_t i = from; i < to; ++i) {
            const SceneryBake::Vertex& v = p->vertices[i];
            corners_[i - from] = {toClip * glm::vec4(v.position, 1.0f),
                                  fogged(v.color, glm::length(v.position - eye_)), 1};
        }
        const std::vector<std::uint32_t>& idx = far ? p->far : p->near;
        raster_.mesh(corners_.data(), corners_.size(), idx.data(), idx.size(), CpuRaster::Mode::Solid);
        drawn_ += p->shapes;
    }
}

void CpuSceneRenderer::addBlobs(float height, const SceneItems& scene) {
    if (scene.staticVersion != blobVersion_ || scene.planes.size() != blobPlanes_) {
        blobVersion_ = scene.staticVersion;
        blobPlanes_ = scene.planes.size();
        blobPatches_ = BlobBake::bake(scene.statics, scene.planes);
    }
    const float bias = kDeckBias * static_cast<float>(plan_.steps());
    const glm::mat4& toClip = view_->viewProjection();
    const auto add = [&](const std::vector<BlobShadows::DiscCorner>& discs,
                         const std::vector<std::uint32_t>& idx) {
        corners_.resize(discs.size());
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            corners_[i] = {toClip * glm::vec4(discs[i].position, 1.0f), glm::vec3(0.0f), discs[i].shade};
        }
        raster_.mesh(corners_.data(), corners_.size(), idx.data(), idx.size(), CpuRaster::Mode::Shadow, bias);
    };
    for (const BlobBake::Patch& p : blobPatches_) {
        if (!view_->sees(p.center, p.radius)) continue;
        add(p.corners, p.indices);
        blobs_ += p.blobs;
    }
    discs_.clear();
    discIndices_.clear();
    blobs_ += BlobBake::gather(*view_, height, scene.moving, scene.planes, discs_, discIndices_);
    add(discs_, discIndices_);
}

void CpuSceneRenderer::addSky() {
    const glm::mat4 inverse = glm::inverse(view_->viewProjection());
    const glm::vec3 eye = view_->position();
    const std::vector<std::uint32_t>& cells = sky_.above(inverse, eye);
    if (!cells.empty()) {
        corners_.clear();
        for (const glm::vec2 p : sky_.points()) {
            const glm::vec4 far = inverse * glm::vec4(p, 1.0f, 1.0f);
            corners_.push_back({glm::vec4(p, 1.0f, 1.0f),
                                Shading::skyGradient(glm::normalize(glm::vec3(far) / far.w - eye)), 1});
        }
        raster_.mesh(corners_.data(), corners_.size(), cells.data(), cells.size(), CpuRaster::Mode::Sky);
    }
    // The sun's square at the far plane, coloured by pixel.
    raster_.setSun(inverse, eye);
    const auto sides = SkyGrid::sunHalfSides();
    const glm::vec3 right = sides[0], up = sides[1];
    const auto corner = [&](float x, float y) {
        glm::vec4 clip =
            view_->viewProjection() * glm::vec4(eye + Shading::kToSun + right * x + up * y, 1.0f);
        clip.z = clip.w;
        return RasterVertex{clip, glm::vec3(0.0f), 1};
    };
    const RasterVertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
    raster_.triangle(a, b, c, CpuRaster::Mode::Sun);
    raster_.triangle(a, c, d, CpuRaster::Mode::Sun);
}

}  // namespace engine
