#pragma once
// The UI drawn once and kept: ImGui's draw lists are rendered into a texture of the window's size
// only when they differ from the last frame's (a widget, label or text changed, or the pointer
// made a button light up); every frame lays that texture over the scene, but only over the tiles
// the UI touches, since on a software rasterizer each covered pixel costs.

#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/gl/GlImGuiRenderer.h"
#include "engine/render/gl/GlProgram.h"

struct ImDrawData;

namespace engine {

class GlUiLayer {
  public:
    static constexpr int kTile = 32;

    // Throws std::runtime_error when the shaders do not build.
    explicit GlUiLayer(bool gles);
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    // Renders `data` into the layer when it changed, then lays the layer over the bound frame
    // buffer of `window` pixels.
    void draw(const ImDrawData& data, GlImGuiRenderer& renderer, glm::ivec2 window);
    // Lays the layer as last drawn over the frame buffer again (a capture between frames).
    void composite(glm::ivec2 window);
    // Whether the last draw() had to render the UI afresh.
    bool redrawn() const { return redrawn_; }
    // Forgets the kept UI (a new run draws in the window).
    void clear();

  private:
    bool changed(const ImDrawData& data, glm::ivec2 window);
    void resize(glm::ivec2 size);
    void findTiles(const ImDrawData& data, glm::ivec2 window);

    GlProgram program_;
    GLint uTexture_;
    GLuint framebuffer_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
    glm::ivec2 size_{0, 0};
    std::vector<unsigned char> last_, current_;  // the draw lists' bytes, to tell a change
    std::vector<float> quads_;                   // the covered tiles, two triangles each
    bool valid_ = false;
    bool redrawn_ = false;
};

}  // namespace engine
