#pragma once
// Which canvases are on screen, back to front: the shown canvases of the world in `sortOrder` (load
// order among equals), each drawing the canvases nested in it as part of itself. A modal canvas
// (the pause, settings and loss screens) hides every canvas drawn before it: their widgets are not
// drawn, and neither clicks, taps, keys nor sticks reach them.

#include <vector>

namespace engine {

class Canvas;
class SceneObject;
class World;

class CanvasOrder {
  public:
    // The canvases drawn now, back to front, from the topmost modal one on.
    static std::vector<const Canvas*> drawn(const World& world);
    // The modal canvas drawn last, or null when none is shown.
    static const Canvas* topModal(const World& world);
    // The canvas that draws the widgets of `object`: the outermost one above it (itself included).
    static const Canvas* of(const SceneObject& object);
    // Whether the canvas that holds `object` is not drawn now (switched off, or under a modal
    // canvas); an object under no canvas is hidden by none.
    static bool hidden(const SceneObject& object);
};

}  // namespace engine
