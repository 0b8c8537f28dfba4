#pragma once
// What draws a run's frames for its captures while no window draws them: the scene through the
// active camera, with the UI over it as the window lays it. The render service makes one at the
// first such capture (RenderSystem::setFrameDrawer), so that a run that never captures loads none of
// its drawing.

#include "engine/core/Image.h"

namespace engine {

class RenderSystem;
class World;

class FrameDrawer {
  public:
    virtual ~FrameDrawer() = default;
    // The screen of `render`'s size as it stands: the scene at its 3D scale, the widgets, labels and
    // on-screen sticks over it. Drawn on the calling thread.
    virtual Image draw(World& world, const RenderSystem& render) = 0;
};

}  // namespace engine
