#pragma once
// The UI in the window: its picture (UiPicture) kept on the GPU and laid over the scene every frame,
// over the tiles the UI touches. It is drawn in memory rather than by the GPU because a software
// rasterizer, asked to read a texture it drew into, first finishes all the drawing queued (the
// frame's whole 3D scene), where the game would otherwise go on to the next.

#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/gl/GlPixelLayer.h"
#include "engine/render/gl/GlProgram.h"

struct ImDrawData;

namespace engine {

class UiPicture;

class GlUiLayer {
  public:
    // Throws std::runtime_error when the shaders do not build.
    explicit GlUiLayer(bool gles);
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    // Draws `data` into the layer where it changed, then lays the layer over the bound frame
    // buffer of `window` pixels.
    void draw(const ImDrawData& data, glm::ivec2 window);
    // Lays the layer as last drawn over the frame buffer again (a capture between frames).
    void composite(glm::ivec2 window);
    // Whether the last draw() had to render any of the UI afresh.
    bool redrawn() const { return redrawn_; }
    // The pixels the last draw() rendered afresh.
    long long redrawnPixels() const;
    // Forgets the kept UI (a new run draws in the window).
    void clear();

  private:
    void makeQuads(glm::ivec2 window);

    GlPixelLayer layer_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::unique_ptr<UiPicture> picture_;
    std::vector<float> quads_;  // the covered tiles, two triangles each
    bool redrawn_ = false;
};

}  // namespace engine
