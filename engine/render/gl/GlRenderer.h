#pragma once
// Draws the scene with OpenGL 3.3 core (or ES 3.0): the shapes with their colours, one sun and
// sky light, distance fog, blob shadows and the sky's gradient, through the active camera, into
// the frame buffer that is bound. Needs the window's context to be current.

#include "engine/render/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GroundCarve.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/frame/ScenePlan.h"
#include "engine/render/frame/SkyGrid.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlShadowBlobs.h"
#include "engine/render/gl/GlShapeStream.h"
#include "engine/render/gl/GlStaticBatch.h"

namespace engine {

class GlRenderer {
  public:
    // Throws std::runtime_error when the shaders do not build.
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the shapes that `view` sees, their shadows, and the sky where nothing stands.
    void drawScene(glm::ivec2 size, const CameraView& view, const SceneItems& scene,
                   ShadowMode shadows = ShadowMode::Blob);
    // Fills the frame with the horizon's colour alone, for a frame without a camera.
    void clear(glm::ivec2 size);
    // What is in the frame buffer, rows from the top, fully opaque.
    static Image readPixels(glm::ivec2 size);
    // Shapes drawn by the last drawScene (the rest were outside the view).
    int drawn() const { return drawn_; }
    // Blob shadows drawn by the last drawScene.
    int blobs() const { return blobsDrawn_; }
    // Triangles sent by the last drawScene, baked scenery included.
    long triangles() const { return triangles_; }

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    void makeSkyGrid();
    void drawSky(const CameraView& view);

    GlShapeStream shapes_;
    GlProgram skyProgram_;
    GLint uSkyInverse_, uSkyEye_;
    GlProgram sunProgram_;
    GLint uSunViewProjection_, uSunEye_, uSunRight_, uSunUp_;
    MeshBuffers sky_, sun_;
    GlStaticBatch scenery_;
    GlShadowBlobs blobs_;
    int drawn_ = 0;
    int blobsDrawn_ = 0;
    long triangles_ = 0;
    SkyGrid skyGrid_;
    ScenePlan plan_;  // kept from frame to frame to spare allocations
    // Kept from frame to frame to spare allocations: the shapes in the order drawn, and the
    // stream's runs (the end of each, its deck step).
    std::vector<const ScenePlan::Shape*> ordered_;
    std::vector<std::pair<std::size_t, int>> runs_;
};

}  // namespace engine
