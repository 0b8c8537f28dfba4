#pragma once
// Draws the scene on the CPU (CpuRaster) as the OpenGL renderer draws it: the baked scenery, the
// moving shapes, the ground's decks lifted over one another, blob shadows, the sky's grid and the
// sun, lit and fogged by vertex with the same Shading, in the same order (ScenePlan).
//
// The caller's thread only gathers the frame: which patches and shapes the view sees, in what order,
// each with what its corners need (its mesh, placement and colour), copied. Placing, lighting and
// fogging the corners, and setting the triangles up, is left to the drawing threads.

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/cpu/CpuRaster.h"
#include "engine/render/frame/BlobBake.h"
#include "engine/render/frame/ScenePlan.h"
#include "engine/render/frame/SceneryBake.h"
#include "engine/render/frame/SkyGrid.h"

namespace engine {

class CpuSceneRenderer {
  public:
    // Window depth between decks that lie on one another: four steps of a 24-bit depth buffer,
    // as the OpenGL renderer's polygon offset.
    static constexpr float kDeckBias = 4.0f / 16777216.0f;

    // `helpers`: threads that set up and draw beside the caller; `path`: how many pixels of a span
    // at once.
    explicit CpuSceneRenderer(int helpers, CpuRaster::Path path = CpuRaster::bestPath());

    // The size a scene is drawn at in a window of `window` pixels at the 3D `scale` (up to 1).
    static glm::ivec2 sceneSize(glm::ivec2 window, float scale);

    // Draws what `view` sees into `pixels` (`size`, `pitch` pixels a row, rows from the top).
    void drawScene(glm::ivec2 size, const CameraView& view, const SceneItems& scene, ShadowMode shadows,
                   CpuRaster::Channels channels, std::uint32_t* pixels, int pitch);
    // drawScene() in two steps: what `view` sees is gathered (nothing of `scene` or `view` is kept),
    // then set up and drawn (with `overlay` over it).
    void prepare(glm::ivec2 size, const CameraView& view, const SceneItems& scene, ShadowMode shadows,
                 CpuRaster::Channels channels);
    void finish(std::uint32_t* pixels, int pitch, const CpuRaster::Overlay* overlay = nullptr);
    // finish() in two steps, so that the caller can go on while the frame is drawn (CpuRaster).
    void start(std::uint32_t* pixels, int pitch, CpuRaster::Overlay overlay = nullptr,
               glm::ivec2 window = {0, 0}) {
        raster_.start(pixels, pitch, std::move(overlay), window);
    }
    void wait() { raster_.wait(); }
    // Fills the frame with the horizon's colour alone, for a frame without a camera.
    void clear(glm::ivec2 size, CpuRaster::Channels channels, std::uint32_t* pixels, int pitch);

    int drawn() const { return drawn_; }
    int blobs() const { return blobs_; }
    // Triangles of the frame drawn last.
    long triangles() const { return raster_.triangles(); }

  private:
    // One piece of a frame, as gathered: what its set-up needs.
    struct Piece {
        enum class Kind : std::uint8_t { Scenery, Shape, BlobPatch, Discs, Sky, Sun };
        Kind kind;
        bool far = false;         // a scenery patch: its mesh seen from afar
        std::uint32_t index = 0;  // a patch; a shape's mesh (kind, then detail)
        float bias = 0;
        glm::mat4 model{1.0f};  // a shape's
        glm::vec3 extents{0.0f}, color{0.0f};
    };
    // What a frame's pieces are set up from, gathered while the frame before may still be drawn
    // from the other one of the two.
    struct Frame {
        glm::mat4 toClip{1.0f}, inverse{1.0f};
        glm::vec3 eye{0.0f};
        float fogStart = 0, fogScale = 0;
        std::shared_ptr<const std::vector<SceneryBake::Patch>> scenery;
        std::shared_ptr<const std::vector<BlobBake::Patch>> blobPatches;
        std::vector<Piece> pieces;
        std::vector<BlobShadows::DiscCorner> discs;  // the moving things' shadows
        std::vector<std::uint32_t> discIndices;
        std::vector<std::uint32_t> skyCells;  // the sky's triangles above the horizon
        std::array<RasterVertex, 4> sun;      // the sun's square
        // `color` fogged at `distance` from the eye.
        glm::vec3 fogged(glm::vec3 color, float distance) const;
    };
    void add(Frame& frame, const Piece& piece, int weight);
    void gatherScenery(Frame& frame, const CameraView& view, const SceneItems& scene);
    void gatherBlobs(Frame& frame, const CameraView& view, float height, const SceneItems& scene);
    void gatherSky(Frame& frame, const CameraView& view);
    // Piece `index` of `frame`, on drawing thread `thread`.
    void setUp(const Frame& frame, int index, int thread, TriangleSetup& to);
    const ShapeMesh& meshOf(std::uint32_t index) const {
        return meshes_[index / kMeshDetailCount][index % kMeshDetailCount];
    }
    static std::uint32_t meshIndex(ShapeKind kind, MeshDetail detail) {
        return static_cast<std::uint32_t>(kind) * kMeshDetailCount + static_cast<std::uint32_t>(detail);
    }

    CpuRaster raster_;
    Frame frames_[2];  // by set of tiles
    ScenePlan plan_;
    SkyGrid sky_;
    std::array<std::array<ShapeMesh, kMeshDetailCount>, kShapeKindCount> meshes_;
    std::shared_ptr<const std::vector<SceneryBake::Patch>> scenery_;
    std::uint64_t sceneryVersion_ = 0;
    std::shared_ptr<const std::vector<BlobBake::Patch>> blobPatches_;
    std::uint64_t blobVersion_ = 0;
    std::size_t blobPlanes_ = SIZE_MAX;
    std::vector<std::pair<float, std::uint32_t>> seen_;  // scenery patches seen, by distance
    // By drawing thread, the corners of the piece it sets up.
    std::vector<std::vector<RasterVertex>> corners_;
    int drawn_ = 0;
    int blobs_ = 0;
};

}  // namespace engine
