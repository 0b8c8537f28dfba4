/*
 * Runs a button's wired calls and tells the UI system when a button with a key appears or goes.
 * Targets, components and methods are looked up at the moment of the press, so a broken wire shows
 * up in the log only then. Whether a press is allowed is a separate question, answered by
 * pressable(); press() does not ask it.
 */
#include "engine/ui/Button.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Button::pressable() const {
    return visible() && interactable && !CanvasOrder::hidden(object());
}

void Button::press() {
    // Copy: a call may change the button's own list or destroy it.
    const std::vector<ButtonCall> calls = onClick;
    for (const ButtonCall& call : calls) {
        // Resolved just before its own call, since an earlier call in the list may have destroyed
        // the target.
        SceneObject* target = call.target.get();
        if (!target) {
            service<Log>().warning("button '" + object().name() + "': the target of " + call.method +
                                   " is gone");
            continue;
        }
        // As in the engine's editor, a button may switch an object on or off without a component.
        if (call.component == "GameObject" && call.method == "SetActive" && call.arg &&
            (*call.arg == "true" || *call.arg == "false")) {
            target->setActive(*call.arg == "true");
            continue;
        }
        Component* c = target->getComponent(call.component);
        if (!c) {
            service<Log>().error("button '" + object().name() + "': object '" + target->name() +
                                 "' has no component " + call.component);
            continue;
        }
        try {
            // The argument is passed as a pointer into the copied list, null when the call has
            // none, so it stays valid even if the call changes `onClick`.
            TypeRegistry::call(*c, call.method, call.arg ? &*call.arg : nullptr);
        } catch (const std::exception& e) {
            service<Log>().error("button '" + object().name() + "': " + call.component + "." + call.method +
                                 " failed: " + e.what());
        }
    }
}

std::string Button::keyCap(std::string_view key) {
    if (key == "escape") return "Esc";
    std::string cap(key);
    // toupper() is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first.
    if (!cap.empty()) cap[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cap[0])));
    return cap;
}

std::string Button::keyCap(std::string_view key, InputDevice device) {
    switch (device) {
        case InputDevice::KeyboardMouse:
            return keyCap(key);
        case InputDevice::Pad:
            // The window's pad mapping: West presses "e", South "space", East and Start "escape".
            if (key == "e") return "X";
            if (key == "space") return "A";
            if (key == "escape") return "B";
            return {};
        case InputDevice::Touch:
            return {};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

void Button::onEnable() {
    if (key.empty()) return;
    // Without a UI system there is nobody to tell, and the button is simply not registered.
    if (auto* ui = findService<UiSystem>()) ui->keyedButtonShown(*this);
}

void Button::onDisable() {
    if (key.empty()) return;
    if (auto* ui = findService<UiSystem>()) ui->keyedButtonHidden(*this);
}

void Button::reflect(TypeBuilder<Button>& b) {
    reflectWidget(b);
    b.field("label", &Button::label)
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("key", &Button::key);
}

}  // namespace engine
