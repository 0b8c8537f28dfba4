#pragma once
// Places the retained widgets on a screen of a given size: anchors on the screen's edges, offsets
// and sizes in reference pixels of a 1280x720 screen, scaled by the smaller of the two ratios so
// that a layout fits any screen. Lists what to draw, canvas by canvas in `sortOrder` and in
// hierarchy order within a canvas; both renderers draw from this list. A shown, pressable button
// with a key shows on its face the cap of that key for the device the player last played with,
// right after it in the list (none on a touch screen).

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/GuiLabel.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Button;
class UiWidget;
class World;

class UiLayout {
  public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    UiLayout(int screenWidth, int screenHeight);

    float scale() const { return scale_; }
    // The rectangle of a widget with this anchor, offset and size.
    UiRect place(UiAnchor anchor, glm::vec2 offset, glm::vec2 size) const;
    // The visible widgets of the canvases drawn now (CanvasOrder), back to front.
    std::vector<UiElement> elements(const World& world) const;
    // The pressable button on top at `point` among `elements`, if any: a panel or a button drawn
    // over it covers it (texts do not), so a press lands only on what a person sees there.
    static Button* buttonAt(const std::vector<UiElement>& elements, glm::vec2 point);

    // Where a label's style puts its text: alignX/alignY as in UiElement.
    static glm::vec2 labelAlignment(const GuiStyle& style);

  private:
    void add(const UiWidget& widget, InputDevice device, std::vector<UiElement>& out) const;
    // Makes room on the face of the button element last in `out` for the cap, and adds the cap.
    void addKeyCap(const std::string& cap, std::vector<UiElement>& out) const;

    float width_;
    float height_;
    float scale_;
};

}  // namespace engine
