#pragma once
// How a map lays the ground on the screen: the point of the ground (x east, y north) at the middle
// of a rectangle, the heading that points up (0 north, 90 east: a map that turns with the player
// has the player's view heading up) and the pixels a world unit takes.

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace game {

class MapView {
  public:
    MapView(const engine::UiRect& rect, glm::vec2 middle, float headingDegrees, float scale);

    const engine::UiRect& rect() const { return rect_; }
    float scale() const { return scale_; }
    glm::vec2 centre() const { return {rect_.x + rect_.w / 2, rect_.y + rect_.h / 2}; }

    // Where a point of the ground lies on the screen.
    glm::vec2 toScreen(glm::vec2 ground) const;
    // A heading as a direction on the screen (y down).
    glm::vec2 direction(float headingDegrees) const;
    // The bounds of the ground the rectangle shows, whichever way it is turned.
    void groundBounds(glm::vec2& low, glm::vec2& high) const;
    // The same view with its middle moved by under a pixel so that the ground lands on whole
    // pixels: views whose middles lie that close draw exactly the same picture, which the UI then
    // need not draw again.
    MapView snapped() const;
    // A heading taken to the nearest whole number of `step` degrees, in [0, 360): headings that
    // round alike (359.9 and 0.1 among them) then turn what is drawn exactly alike.
    static float stepped(float headingDegrees, float step);
    // A screen point drawn in towards the middle onto the rectangle shrunk by `inset` on each side,
    // when it lies beyond that; true when it was.
    bool pin(glm::vec2& screen, float inset) const;

  private:
    engine::UiRect rect_;
    glm::vec2 middle_;
    glm::vec2 up_, right_;  // the ground's directions that point up and right on the screen
    float scale_;
};

}  // namespace game
