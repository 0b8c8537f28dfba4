#pragma once
// Draws the scene with OpenGL 3.3 core (or ES 3.0): the shapes with their colours, one sun and
// sky light, and distance fog into the sky colour, through the active camera. Needs the window's
// context to be current.

#include <epoxy/gl.h>

#include <array>
#include <glm/vec2.hpp>
#include <utility>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Image.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class GlRenderer {
  public:
    // Throws std::runtime_error when the shaders do not build.
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Clears to the sky and draws the shapes that `view` sees; no view, the sky alone.
    void drawScene(glm::ivec2 size, const CameraView* view, const std::vector<DrawItem>& items);
    // What is in the frame buffer, rows from the top, fully opaque.
    static Image readPixels(glm::ivec2 size);
    // Shapes drawn by the last drawScene (the rest were outside the view).
    int drawn() const { return drawn_; }

  private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    GlProgram program_;
    std::array<MeshBuffers, kShapeKindCount> meshes_{};
    GLint uModel_, uViewProjection_, uExtents_, uColor_, uEye_, uFar_;
    int drawn_ = 0;
    std::vector<std::pair<float, const DrawItem*>> order_;  // kept to spare an allocation a frame
};

}  // namespace engine
