#pragma once
// A rectangle on the screen in pixels, from its top-left corner.

namespace engine {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;

    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
