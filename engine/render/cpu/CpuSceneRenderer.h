#pragma once
// Draws the scene on the CPU (CpuRaster) as the OpenGL renderer draws it: the baked scenery, the
// moving shapes, the ground's decks lifted over one another, blob shadows, the sky's grid and the
// sun, lit and fogged by vertex with the same Shading, in the same order (ScenePlan).

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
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

    // `helpers`: threads that draw beside the caller; `path`: how many pixels of a span at once.
    explicit CpuSceneRenderer(int helpers, CpuRaster::Path path = CpuRaster::bestPath());

    // The size a scene is drawn at in a window of `window` pixels at the 3D `scale` (up to 1).
    static glm::ivec2 sceneSize(glm::ivec2 window, float scale);

    // Draws what `view` sees into `pixels` (`size`, `pitch` pixels a row, rows from the top).
    void drawScene(glm::ivec2 size, const CameraView& view, const SceneItems& scene, ShadowMode shadows,
                   CpuRaster::Channels channels, std::uint32_t* pixels, int pitch);
    // drawScene() in two steps: what `view` sees is set up, then drawn (with `overlay` over it).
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
    long triangles() const { return raster_.triangles(); }

  private:
    // Adds a shape's mesh: each corner placed, lit by the shape's colour and fogged.
    void addShape(const ShapeMesh& mesh, const glm::mat4& model, glm::vec3 extents, glm::vec3 color,
                  float bias);
    void addScenery(const SceneItems& scene);
    void addBlobs(float height, const SceneItems& scene);
    void addSky();
    // `color` fogged at `distance` from the eye.
    glm::vec3 fogged(glm::vec3 color, float distance) const;

    CpuRaster raster_;
    ScenePlan plan_;
    SkyGrid sky_;
    std::array<std::array<ShapeMesh, kMeshDetailCount>, kShapeKindCount> meshes_;
    std::vector<SceneryBake::Patch> scenery_;
    std::uint64_t sceneryVersion_ = 0;
    std::vector<BlobBake::Patch> blobPatches_;
    std::uint64_t blobVersion_ = 0;
    std::size_t blobPlanes_ = SIZE_MAX;
    // Kept from frame to frame to spare allocations.
    std::vector<RasterVertex> corners_;
    std::vector<BlobShadows::DiscCorner> discs_;
    std::vector<std::uint32_t> discIndices_;
    std::vector<std::pair<float, const SceneryBake::Patch*>> seen_;
    const CameraView* view_ = nullptr;  // the frame's, while it is set up
    glm::vec3 eye_{0.0f};
    float fogStart_ = 0, fogScale_ = 0;
    int drawn_ = 0;
    int blobs_ = 0;
};

}  // namespace engine
