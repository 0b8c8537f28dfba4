#pragma once
// Draws Dear ImGui's draw lists with OpenGL 3.3 core (or ES 3.0): the font atlas as a texture,
// alpha blending, clip rectangles as scissors. Written for this engine's loader rather than
// taken from ImGui's examples, whose loader binds GLX and would miss an EGL context.

#include <epoxy/gl.h>

#include "engine/render/gl/GlProgram.h"

struct ImDrawData;

namespace engine {

class GlImGuiRenderer {
  public:
    // Uploads the current ImGui context's font atlas. Throws std::runtime_error when the shaders
    // do not build.
    explicit GlImGuiRenderer(bool gles);
    ~GlImGuiRenderer();
    GlImGuiRenderer(const GlImGuiRenderer&) = delete;
    GlImGuiRenderer& operator=(const GlImGuiRenderer&) = delete;

    // Draws the lists; with `clip` (left, top, right, bottom in framebuffer pixels from the top)
    // only within that rectangle.
    void render(const ImDrawData& data, const float* clip = nullptr);

  private:
    GlProgram program_;
    GLint uProjection_, uTexture_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
};

}  // namespace engine
