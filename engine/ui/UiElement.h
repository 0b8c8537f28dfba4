#pragma once
// One retained widget as it is drawn this frame: its kind, rectangle on screen (pixels), colour,
// text and font size (scaled to the screen), and the button behind it, if any.
// A shown, pressable button with a key brings a prompt of two elements right after it.

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/UiRect.h"

namespace engine {

class Button;

enum class UiElementKind { Panel, Text, Button };

struct UiElement {
    UiElementKind kind = UiElementKind::Panel;
    UiRect rect;
    glm::vec4 color{1, 1, 1, 1};
    std::string text;
    float fontSize = 0;
    // Where the text sits in the rectangle: 0 left (top), 0.5 centre, 1 right (bottom).
    float alignX = 0.5f;
    float alignY = 0.5f;
    Button* button = nullptr;
    // The key prompt drawn beside a keyed button (its backing panel and its text).
    bool prompt = false;
};

}  // namespace engine
