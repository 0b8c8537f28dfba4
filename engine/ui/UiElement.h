#pragma once
// One retained widget as it is drawn this frame: its kind, rectangle on screen (pixels), colour,
// text and font size (scaled to the screen), and the button or drawing behind it, if any.
// A shown, pressable button with a key brings its key cap right after it, on the button itself.

#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class UiDrawing;

// A key cap shows the key that presses its button ("E"), on the button's face.
enum class UiElementKind { Panel, Text, Button, KeyCap, Drawing };

struct UiElement {
    UiElementKind kind = UiElementKind::Panel;
    UiRect rect;
    // Where the text sits: the whole rectangle, but for a button's label beside its key cap.
    UiRect textRect;
    glm::vec4 color{1, 1, 1, 1};
    std::string text;
    float fontSize = 0;
    // Where the text sits in the rectangle: 0 left (top), 0.5 centre, 1 right (bottom).
    float alignX = 0.5f;
    float alignY = 0.5f;
    // The button pressed through this element (a button's face and its key cap).
    Button* button = nullptr;
    // A drawing's shapes, in screen pixels; `rect` clips them.
    const UiDrawing* drawing = nullptr;
};

}  // namespace engine
