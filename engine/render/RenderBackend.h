#pragma once
// What the render service needs of a window that draws for real. Headless runs have none: the
// service then draws captures with its software path.

#include "engine/core/Image.h"

namespace engine {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws this frame (scene, widgets, labels, overlays) into the back buffer; input reaches the
    // widgets here.
    virtual void drawFrame() = 0;
    // Draws the scene as it stands now under the widgets of the last frame, for a capture between
    // frames; no input is taken.
    virtual void redrawFrame() = 0;
    // The pixels of what was last drawn, rows from the top.
    virtual Image readFrame() = 0;
    // Shows what was drawn.
    virtual void showFrame() = 0;
};

}  // namespace engine
