#pragma once
// The UI drawn once and kept: ImGui's draw lists are drawn in memory into a picture of the window's
// size, and afresh only in the tiles whose triangles differ from the last frame's (a label's text
// changed, or the pointer made a button light up), so that one changing label does not redraw
// the rest; every frame lays that picture over the scene, but only over the tiles the UI touches,
// since on a software rasterizer each covered pixel costs. It is drawn in memory rather than by the
// GPU because a software rasterizer, asked to read a texture it drew into, first finishes all the
// drawing queued (the frame's whole 3D scene), where the game would otherwise go on to the next.

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/gl/GlPixelLayer.h"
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

    // Draws `data` into the layer where it changed, then lays the layer over the bound frame
    // buffer of `window` pixels.
    void draw(const ImDrawData& data, glm::ivec2 window);
    // Lays the layer as last drawn over the frame buffer again (a capture between frames).
    void composite(glm::ivec2 window);
    // Whether the last draw() had to render any of the UI afresh.
    bool redrawn() const { return redrawn_; }
    // The pixels the last draw() rendered afresh.
    long long redrawnPixels() const { return redrawnPixels_; }
    // Forgets the kept UI (a new run draws in the window).
    void clear();

  private:
    using Rect = ImGuiRasterizer::Rect;  // pixels, rows from the top

    // What each tile holds this frame, as a hash of the triangles that touch it in drawing order.
    void hashTiles(const ImDrawData& data, glm::ivec2 window);
    // The tiles that differ from the last frame, as rectangles; true when there are any.
    bool findChanges(glm::ivec2 window);
    void makeQuads(glm::ivec2 window);

    GlPixelLayer layer_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    Image picture_;  // the UI as last drawn, colours multiplied by their alpha
    glm::ivec2 tiles_{0, 0};
    std::vector<std::uint64_t> hashes_, last_;  // by tile, 0 where nothing touches it
    std::vector<Rect> changes_;
    std::vector<float> quads_;  // the covered tiles, two triangles each
    bool valid_ = false;
    bool redrawn_ = false;
    long long redrawnPixels_ = 0;
};

}  // namespace engine
