#pragma once
// One immediate-mode label drawn by a GUI pass: its screen rectangle, text and style.

#include <glm/vec4.hpp>
#include <string>

namespace engine {

struct GuiStyle {
    int fontSize = 14;
    // "upper-left", "upper-center", "upper-right", "middle-left", ..., "lower-right"
    std::string alignment = "upper-left";
    glm::vec4 color{1, 1, 1, 1};
};

struct GuiLabel {
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
    GuiStyle style;
};

}  // namespace engine
