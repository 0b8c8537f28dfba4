/*
 * Turns a camera view and its scene items into an ordered list of pieces for the rasterizer, then
 * places, lights and fogs their corners when the drawing threads ask for them. prepare() runs on
 * the caller's thread: it takes one of two frame slots, fills it with scenery, shapes, decks,
 * shadows, sky and sun in that order, and starts the set-up. finish(), or start() followed by
 * wait(), must come after it to get pixels. The threads call back into setUp() with a piece's
 * number, which reads the frame slot and writes corners to a buffer kept by thread.
 */
#include "engine/render/cpu/CpuSceneRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Shading.h"

namespace engine {

// The corner buffers are sized from raster_.threads(), so raster_ has to stay declared before
// corners_ in the class: members are initialised in the order of declaration.
CpuSceneRenderer::CpuSceneRenderer(int helpers, CpuRaster::Path path)
    : raster_(helpers, path), corners_(static_cast<std::size_t>(raster_.threads())) {
    for (int k = 0; k < kShapeKindCount; ++k) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            // Built here for each pair of kind and detail, so that set-ups on several threads just
            // read the meshes.
            meshes_[k][d] = ShapeMesh::make(static_cast<ShapeKind>(k), static_cast<MeshDetail>(d));
        }
    }
}

// A scale of 1 or more gives the window's own size. Below that, adding 0.5 before the cut to whole
// numbers rounds to the nearest pixel: 1281 x 721 at 0.5 gives 641 x 361. Each side is at least 1,
// however small the window or the scale.
glm::ivec2 CpuSceneRenderer::sceneSize(glm::ivec2 window, float scale) {
    if (scale >= 1.0f) return window;
    return glm::max(glm::ivec2(glm::vec2(window) * scale + 0.5f), glm::ivec2(1));
}

void CpuSceneRenderer::clear(glm::ivec2 size, CpuRaster::Channels channels, std::uint32_t* pixels,
                             int pitch) {
    // With no piece added the counts have to go back to 0 here, or drawn() and blobs() would still
    // report the frame before.
    drawn_ = 0;
    blobs_ = 0;
    raster_.begin(size, Shading::kSky, channels);
    raster_.finish(pixels, pitch);
}

glm::vec3 CpuSceneRenderer::Frame::fogged(glm::vec3 color, float distance) const {
    // Shading::fog, with what is the same for the whole frame worked out once.
    const float fog = std::clamp((distance - fogStart) * fogScale, 0.0f, 1.0f);
    // The share of sky colour grows in a straight line with distance. With fog from 60 and a far
    // clip of 100 the scale is 1/40, so a corner 80 away is half sky; nearer than 60 it keeps its
    // colour, and beyond 100 it is wholly sky.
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

// Both lists must grow together: the rasterizer hands back the number it counted for a piece, and
// setUp() uses it as the place in frame.pieces. A piece added to one of them alone would shift
// those after it.
void CpuSceneRenderer::add(Frame& frame, const Piece& piece, int weight) {
    frame.pieces.push_back(piece);
    raster_.piece(weight);
}

void CpuSceneRenderer::prepare(glm::ivec2 size, const CameraView& view, const SceneItems& scene,
                               ShadowMode shadows, CpuRaster::Channels channels) {
    drawn_ = 0;
    blobs_ = 0;
    // begin() says which of the two sets this frame takes, and the same slot of frames_ goes with
    // it. The other slot may still be read by the drawing threads, so nothing here may write to
    // it.
    Frame& f = frames_[raster_.begin(size, Shading::kSky, channels)];
    // The frame is captured by reference, which holds because frames_ is a member and its slots
    // stay in place while the threads work.
    raster_.setUpBy([this, &f](int index, int thread, TriangleSetup& to) { setUp(f, index, thread, to); });
    f.pieces.clear();
    f.toClip = view.viewProjection();
    f.inverse = glm::inverse(f.toClip);
    f.eye = view.position();
    f.fogStart = view.farClip() * Shading::kFogStart;
    // If the fog would start at or beyond the far clip, the huge scale stands in for a division by
    // zero or a negative scale: corners past the start are then fully fogged.
    f.fogScale = view.farClip() > f.fogStart ? 1.0f / (view.farClip() - f.fogStart) : 1e30f;
    // The baked scenery first, nearest first: it hides much of what stands behind it.
    gatherScenery(f, view, scene);
    const float height = static_cast<float>(size.y);
    plan_.make(view, height, scene);
    // Copies what the piece needs out of the item, so the scene may change once prepare() returns.
    // The weight is the mesh's corner count, since that is what setUp() works through.
    const auto shape = [&](ShapeKind kind, MeshDetail detail, const glm::mat4& model, glm::vec3 extents,
                           glm::vec3 color, float bias) {
        Piece p{Piece::Kind::Shape};
        p.index = meshIndex(kind, detail);
        p.model = model;
        p.extents = extents;
        p.color = color;
        p.bias = bias;
        add(f, p, static_cast<int>(meshOf(p.index).vertices().size()));
    };
    for (const ScenePlan::Shape& s : plan_.shapes()) {
        const DrawItem& item = *s.item;
        shape(item.kind, s.detail, item.model, item.extents, item.color, 0);
    }
    // The bias grows with the deck's step, so of two planes at the same height the one with the
    // higher step wins the depth test: step 3 is moved 12/16777216 towards the eye.
    for (const ScenePlan::Deck& deck : plan_.decks()) {
        const DrawItem& plane = *deck.plane;
        shape(ShapeKind::Plane, MeshDetail{}, plane.model, plane.extents, plane.color,
              kDeckBias * static_cast<float>(deck.step));
    }
    // A ground piece has no model of its own: it is a plane moved to its centre, with its size
    // passed as the x and z extents.
    for (const ScenePlan::Piece& run : plan_.pieces()) {
        const GroundPiece& g = *run.piece;
        shape(ShapeKind::Plane, run.detail, glm::translate(glm::mat4(1.0f), g.center),
              glm::vec3(g.size.x, 1, g.size.y), g.color, kDeckBias * static_cast<float>(g.layer));
    }
    drawn_ += static_cast<int>(plan_.shapes().size() + plan_.decks().size() + plan_.pieces().size());
    if (shadows != ShadowMode::Off) gatherBlobs(f, view, height, scene);
    // Sky and sun are added last, and before startSetUp(), after which the rasterizer takes no
    // more pieces.
    gatherSky(f, view);
    // Set up on the drawing threads from now, while the frame before may still be drawing.
    raster_.startSetUp();
}

void CpuSceneRenderer::gatherScenery(Frame& f, const CameraView& view, const SceneItems& scene) {
    // The version alone decides whether to bake again, so statics that change under the same
    // version keep showing the old bake.
    if (!scenery_ || scene.staticVersion != sceneryVersion_) {
        sceneryVersion_ = scene.staticVersion;
        scenery_ = std::make_shared<const std::vector<SceneryBake::Patch>>(SceneryBake::bake(scene.statics));
    }
    // Kept by the frame: a bake made for a later frame leaves this one's as it is.
    f.scenery = scenery_;
    const std::vector<SceneryBake::Patch>& patches = *scenery_;
    seen_.clear();
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const SceneryBake::Patch& p = patches[i];
        if (view.sees(p.center, p.radius))
            seen_.emplace_back(glm::length(p.center - f.eye), static_cast<std::uint32_t>(i));
    }
    // Pieces are drawn in the order they are added, so near patches fill the depth buffer before
    // the ones they hide.
    std::sort(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, index] : seen_) {
        const SceneryBake::Patch& p = patches[index];
        Piece piece{Piece::Kind::Scenery};
        piece.index = index;
        // Chosen by the patch's radius and its distance, and stored with the piece so that the
        // weight below and the set-up agree on which mesh is meant.
        piece.far = SceneryBake::seenFromAfar(p.radius, distance);
        // The near mesh's corners come first, the far one's after them.
        add(f, piece, static_cast<int>(piece.far ? p.vertices.size() - p.farFirst : p.farFirst));
        // Counts the shapes baked into the patch, not the patch as one.
        drawn_ += p.shapes;
    }
}

// The baked shadows depend on the planes they fall on as well as on the statics, so a change in
// the number of planes also bakes again. Planes that move while their number and the version stay
// the same do not.
void CpuSceneRenderer::gatherBlobs(Frame& f, const CameraView& view, float height, const SceneItems& scene) {
    if (!blobPatches_ || scene.staticVersion != blobVersion_ || scene.planes.size() != blobPlanes_) {
        blobVersion_ = scene.staticVersion;
        blobPlanes_ = scene.planes.size();
        blobPatches_ =
            std::make_shared<const std::vector<BlobBake::Patch>>(BlobBake::bake(scene.statics, scene.planes));
    }
    f.blobPatches = blobPatches_;
    // Taken from the plan's step count, so plan_.make() must have run for this frame first.
    const float bias = kDeckBias * static_cast<float>(plan_.steps());
    const std::vector<BlobBake::Patch>& patches = *blobPatches_;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const BlobBake::Patch& p = patches[i];
        if (!view.sees(p.center, p.radius)) continue;
        Piece piece{Piece::Kind::BlobPatch};
        piece.index = static_cast<std::uint32_t>(i);
        piece.bias = bias;
        add(f, piece, static_cast<int>(p.corners.size()));
        blobs_ += p.blobs;
    }
    // The lists belong to the slot and still hold an earlier frame's discs. With shadows off they
    // are left as they are, which does no harm as no Discs piece then points to them.
    f.discs.clear();
    f.discIndices.clear();
    blobs_ += BlobBake::gather(view, height, scene.moving, scene.planes, f.discs, f.discIndices);
    if (!f.discIndices.empty()) {
        Piece piece{Piece::Kind::Discs};
        piece.bias = bias;
        add(f, piece, static_cast<int>(f.discs.size()));
    }
}

void CpuSceneRenderer::gatherSky(Frame& f, const CameraView& view) {
    f.skyCells = sky_.above(f.inverse, f.eye);
    // Weighed by the whole grid, since setUp() shades each grid point even when few cells lie
    // above the horizon.
    if (!f.skyCells.empty()) add(f, Piece{Piece::Kind::Sky}, static_cast<int>(sky_.points().size()));
    // The sun's square at the far plane, coloured by pixel.
    raster_.setSun(f.inverse, f.eye);
    const auto sides = SkyGrid::sunHalfSides();
    const glm::vec3 right = sides[0], up = sides[1];
    const auto corner = [&](float x, float y) {
        // The square is placed around the eye, so the camera's position cancels out and the sun
        // keeps its direction wherever the camera goes.
        glm::vec4 clip =
            view.viewProjection() * glm::vec4(f.eye + Shading::kToSun + right * x + up * y, 1.0f);
        // With z equal to w the division gives 1, the far plane, whatever the square's real
        // distance.
        clip.z = clip.w;
        return RasterVertex{clip, glm::vec3(0.0f), 1};
    };
    // The corners go round the square, as the two triangles in setUp(), sharing the diagonal from
    // 0 to 2, rely on.
    f.sun = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    add(f, Piece{Piece::Kind::Sun}, 4);
}

// Runs on several threads at once and in any order of pieces. It may write to its own thread's
// corners and to `to`, but must leave the frame and the members shared between threads alone.
void CpuSceneRenderer::setUp(const Frame& f, int index, int thread, TriangleSetup& to) {
    const Piece& p = f.pieces[static_cast<std::size_t>(index)];
    std::vector<RasterVertex>& corners = corners_[static_cast<std::size_t>(thread)];
    switch (p.kind) {
        case Piece::Kind::Scenery: {
            const SceneryBake::Patch& patch = (*f.scenery)[p.index];
            const std::size_t from = p.far ? patch.farFirst : 0,
                              end = p.far ? patch.vertices.size() : patch.farFirst;
            corners.resize(end - from);
            for (std::size_t i = from; i < end; ++i) {
                const SceneryBake::Vertex& v = patch.vertices[i];
                // Corners are stored from 0 even for the far mesh, so the indices in patch.far
                // count from farFirst: with farFirst 400, index 0 means vertex 400.
                corners[i - from] = {f.toClip * glm::vec4(v.position, 1.0f),
                                     f.fogged(v.color, glm::length(v.position - f.eye)), 1};
            }
            const std::vector<std::uint32_t>& idx = p.far ? patch.far : patch.near;
            to.mesh(corners.data(), corners.size(), idx.data(), idx.size(), RasterMode::Solid);
            break;
        }
        case Piece::Kind::Shape: {
            const ShapeMesh& mesh = meshOf(p.index);
            // A shape's model only turns and moves it: its normals stay unit length once turned, and a
            // corner's distance to the eye is its distance to the eye brought into the shape's own space.
            const glm::mat3 turn(p.model);
            const glm::mat4 toClip = f.toClip * p.model;
            // For a pure turn the transpose is the inverse, so this undoes the model's move and
            // then its turn. A model that also scaled would get wrong distances, and so wrong fog.
            const glm::vec3 eye = glm::transpose(turn) * (f.eye - glm::vec3(p.model[3]));
            corners.resize(mesh.vertices().size());
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const ShapeVertex& v = mesh.vertices()[i];
                const glm::vec3 local = ShapeMesh::shapeLocal(v, p.extents);
                const glm::vec3 lit = Shading::lit(p.color, turn * ShapeMesh::shapeNormal(v, p.extents));
                corners[i] = {toClip * glm::vec4(local, 1.0f), f.fogged(lit, glm::length(local - eye)), 1};
            }
            to.mesh(corners.data(), corners.size(), mesh.indices().data(), mesh.indices().size(),
                    RasterMode::Solid, p.bias);
            break;
        }
        // Baked and moving shadows differ just in where their corners and indices come from.
        // Positions are already in the world, so no model is applied.
        case Piece::Kind::BlobPatch:
        case Piece::Kind::Discs: {
            const bool baked = p.kind == Piece::Kind::BlobPatch;
            const std::vector<BlobShadows::DiscCorner>& discs =
                baked ? (*f.blobPatches)[p.index].corners : f.discs;
            const std::vector<std::uint32_t>& idx = baked ? (*f.blobPatches)[p.index].indices : f.discIndices;
            corners.resize(discs.size());
            for (std::size_t i = 0; i < corners.size(); ++i) {
                corners[i] = {f.toClip * glm::vec4(discs[i].position, 1.0f), glm::vec3(0.0f), discs[i].shade};
            }
            to.mesh(corners.data(), corners.size(), idx.data(), idx.size(), RasterMode::Shadow, p.bias);
            break;
        }
        case Piece::Kind::Sky: {
            const std::vector<glm::vec2>& points = sky_.points();
            corners.resize(points.size());
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Takes the grid point on the far plane back into the world; dividing by w and
                // subtracting the eye gives the direction whose sky colour the corner gets.
                const glm::vec4 far = f.inverse * glm::vec4(points[i], 1.0f, 1.0f);
                corners[i] = {glm::vec4(points[i], 1.0f, 1.0f),
                              Shading::skyGradient(glm::normalize(glm::vec3(far) / far.w - f.eye)), 1};
            }
            to.mesh(corners.data(), corners.size(), f.skyCells.data(), f.skyCells.size(), RasterMode::Sky);
            break;
        }
        case Piece::Kind::Sun:
            to.triangle(f.sun[0], f.sun[1], f.sun[2], RasterMode::Sun);
            to.triangle(f.sun[0], f.sun[2], f.sun[3], RasterMode::Sun);
            break;
    }
}

}  // namespace engine
