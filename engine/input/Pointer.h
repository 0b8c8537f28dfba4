#pragma once
// A pointing device on the screen in this frame: the mouse or one finger, in screen pixels from
// the top-left corner.

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

struct Pointer {
    static constexpr std::int64_t kMouse = -1;  // fingers have ids of 0 and up

    std::int64_t id = kMouse;
    glm::vec2 position{0, 0};
    bool held = false;      // down now
    bool pressed = false;   // went down in this frame
    bool released = false;  // came up in this frame (held is false)
};

}  // namespace engine
