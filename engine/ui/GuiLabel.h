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
    // A name that belongs to the world (a door's sign): drawn under the widgets, as part of the
    // scene, so that it never lies over a button or a panel. Other labels lie over the widgets.
    bool inWorld = false;
};

}  // namespace engine
