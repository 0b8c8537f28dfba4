#pragma once
// What draws the play window's frames: the scene and the UI layer over it, through OpenGL
// (GlFrame) or on the CPU (CpuFrame), into the window's frame as it stands until the swap.

#include <glm/vec2.hpp>

#include "engine/core/Image.h"

struct ImDrawData;

namespace engine {
class RenderSystem;
}

namespace app {

class WindowFrame {
  public:
    virtual ~WindowFrame() = default;

    // The scene through the render service's active camera at `scale` of the window's pixels
    // (the horizon's colour alone without a camera).
    virtual void drawScene(const engine::RenderSystem& render, glm::ivec2 window, float scale) = 0;
    // The horizon's colour over the whole window.
    virtual void clear(glm::ivec2 window) = 0;
    // Draws the UI where it changed and lays it over the frame.
    virtual void drawUi(const ImDrawData& data, glm::ivec2 window) = 0;
    // Lays the UI as last drawn over the frame again (a capture between frames).
    virtual void layUi(glm::ivec2 window) = 0;
    // Forgets the kept UI (a new run draws in the window).
    virtual void forgetUi() = 0;
    // The frame as it stands, fully opaque.
    virtual engine::Image read(glm::ivec2 window) = 0;
    // Waits until the frame is drawn (the automatic 3D scale measures work, not the display).
    virtual void finish() = 0;
    // Shows the frame in the window (or has it shown as soon as it is drawn).
    virtual void show() = 0;
};

}  // namespace app
