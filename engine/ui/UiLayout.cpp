#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawing.h"

namespace engine {

namespace {
// The anchor's point on the screen and the matching point of the widget, as shares of the width
// and height: "top-right" pins the widget's top-right corner to the screen's.
glm::vec2 anchorShare(UiAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

float alignShare(std::string_view alignment) {
    if (alignment.find("left") != std::string_view::npos) return 0;
    if (alignment.find("right") != std::string_view::npos) return 1;
    return 0.5f;
}

void collect(const SceneObject& o, std::vector<const SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (const Transform* child : o.transform().children()) {
        // A canvas inside a canvas draws as part of the outer one, in hierarchy order.
        collect(child->object(), out);
    }
}
}  // namespace

UiLayout::UiLayout(int screenWidth, int screenHeight)
    : width_(static_cast<float>(std::max(screenWidth, 1))),
      height_(static_cast<float>(std::max(screenHeight, 1))),
      scale_(std::min(width_ / kReferenceWidth, height_ / kReferenceHeight)) {}

UiRect UiLayout::place(UiAnchor anchor, glm::vec2 offset, glm::vec2 size) const {
    const glm::vec2 share = anchorShare(anchor);
    const glm::vec2 s = size * scale_;
    const float x = share.x * width_ + offset.x * scale_ - share.x * s.x;
    const float y = share.y * height_ + offset.y * scale_ - share.y * s.y;
    return {x, y, s.x, s.y};
}

glm::vec2 UiLayout::labelAlignment(const GuiStyle& style) {
    const std::string_view a = style.alignment;
    float y = 0.5f;
    if (a.starts_with("upper")) y = 0;
    if (a.starts_with("lower")) y = 1;
    return {alignShare(a), y};
}

void UiLayout::add(const UiWidget& widget, InputDevice device, std::vector<UiElement>& out) const {
    if (!widget.visible()) return;
    UiElement e;
    e.rect = place(widget.anchor, widget.offset, widget.size);
    e.textRect = e.rect;
    e.color = glm::vec4(widget.color, widget.alpha);
    if (const auto* text = dynamic_cast<const Text*>(&widget)) {
        e.kind = UiElementKind::Text;
        e.text = text->text;
        e.fontSize = static_cast<float>(text->fontSize) * scale_;
        e.alignX = 0.5f * static_cast<float>(text->alignment);
    } else if (const auto* button = dynamic_cast<const Button*>(&widget)) {
        e.kind = UiElementKind::Button;
        e.text = button->label;
        e.fontSize = std::max(12.0f, std::min(e.rect.h * 0.45f, 26.0f * scale_));
        e.button = const_cast<Button*>(button);
        out.push_back(std::move(e));
        // On a drawn canvas by now: whether it can be pressed is whether it is interactable.
        if (button->key.empty() || !button->interactable) return;
        if (const std::string cap = Button::keyCap(button->key, device); !cap.empty()) addKeyCap(cap, out);
        return;
    } else if (const auto* drawing = dynamic_cast<const UiDrawing*>(&widget)) {
        e.kind = UiElementKind::Drawing;
        e.drawing = drawing;
    } else {
        e.kind = UiElementKind::Panel;
    }
    out.push_back(std::move(e));
}

void UiLayout::addKeyCap(const std::string& cap, std::vector<UiElement>& out) const {
    UiElement& face = out.back();
    const UiRect r = face.rect;
    const float pad = std::min(r.h * 0.16f, 10.0f * scale_);
    // On a wide button the cap sits at its right end, beside the label; on a square one, under it.
    const bool beside = r.w >= 1.8f * r.h;
    const float h = beside ? r.h * 0.56f : r.h * 0.3f;
    const float font = h * 0.62f;
    // Wide enough for its letters (a rough width of the font's capitals) and never narrower than high.
    const float w =
        std::min(std::max(h, static_cast<float>(cap.size()) * font * 0.68f + h * 0.5f), r.w - 2 * pad);
    UiElement key;
    key.kind = UiElementKind::KeyCap;
    key.color = {0.93f, 0.94f, 0.96f, std::max(face.color.a, 0.85f)};
    key.text = cap;
    key.fontSize = font;
    key.button = face.button;
    if (beside) {
        key.rect = {r.x + r.w - pad - w, r.y + (r.h - h) / 2, w, h};
        face.textRect = {r.x, r.y, key.rect.x - r.x, r.h};
    } else {
        key.rect = {r.x + (r.w - w) / 2, r.y + r.h - pad - h, w, h};
        face.textRect = {r.x, r.y, r.w, key.rect.y - r.y};
        face.fontSize = std::min(face.fontSize, face.textRect.h * 0.5f);
    }
    key.textRect = key.rect;
    out.push_back(std::move(key));
}

std::vector<UiElement> UiLayout::elements(const World& world) const {
    const auto* input = world.services().find<Input>();
    const InputDevice device = input ? input->lastDevice() : InputDevice::KeyboardMouse;
    std::vector<UiElement> out;
    std::vector<const SceneObject*> objects;
    for (const Canvas* canvas : CanvasOrder::drawn(world)) {
        objects.clear();
        collect(canvas->object(), objects);
        for (const SceneObject* o : objects) {
            for (const auto& c : o->components()) {
                if (const auto* w = dynamic_cast<const UiWidget*>(c.get()); w && !c->destroyQueued())
                    add(*w, device, out);
            }
        }
    }
    return out;
}

Button* UiLayout::buttonAt(const std::vector<UiElement>& elements, glm::vec2 at) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.contains(at.x, at.y)) continue;
        if (it->button && it->button->pressable()) return it->button;
        if (it->kind != UiElementKind::Text) return nullptr;  // a panel or another button covers it
    }
    return nullptr;
}

}  // namespace engine
