/*
 * Turns key and touch input into one queue of clicks, which dispatchClicks() later empties by
 * pressing the buttons. A key finds its button in the list of shown keyed buttons; a finger finds
 * its own by a hit test on the laid-out widgets and is remembered until it comes up. Buttons are
 * held by Ref and tested for null before use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void UiSystem::dispatchClicks() {
    // Taking the queue out first leaves a click queued from within press() for the next call, and
    // keeps it from disturbing this loop.
    auto clicks = std::move(clicks_);
    clicks_.clear();
    for (auto& ref : clicks) {
        Button* b = ref.get();
        if (!b) continue;
        if (!b->pressable()) {
            log_.warning("button '" + b->object().name() + "' can no longer be pressed");
            continue;
        }
        b->press();
    }
}

void UiSystem::keyedButtonShown(Button& button) {
    keyed_.emplace_back(&button);
    if (!KeyNames::known(button.key))
        log_.error("button '" + button.object().name() + "': unknown key '" + button.key + "'");
}

void UiSystem::keyedButtonHidden(Button& button) {
    std::erase_if(keyed_, [&](const Ref<Button>& r) { return !r || r.get() == &button; });
}

void UiSystem::queueKeyPresses(Input& input) {
    for (const Ref<Button>& ref : keyed_) {
        Button* b = ref.get();
        // A key taken by an earlier button is no longer down for this one.
        if (!b || !input.getKeyDown(b->key) || !b->pressable()) continue;
        input.takeKeyDown(b->key);
        queueClick(*b);
    }
}

void UiSystem::queueTouchPresses(const Input& input, const World& world, int screenWidth, int screenHeight) {
    std::vector<std::int64_t> taken;
    for (const auto& [id, stick] : input.sticks()) {
        if (stick.pointer()) taken.push_back(*stick.pointer());
    }
    std::vector<UiElement> elements;
    bool laidOut = false;
    // Lays the widgets out at most once per call, and only when a finger needs a hit test.
    auto buttonAt = [&](glm::vec2 at) -> Button* {
        if (!laidOut) {
            elements = UiLayout(screenWidth, screenHeight).elements(world);
            laidOut = true;
        }
        return UiLayout::buttonAt(elements, at);
    };
    for (const Pointer& p : input.pointers()) {
        if (p.id == Pointer::kMouse) continue;
        if (p.pressed && std::find(taken.begin(), taken.end(), p.id) == taken.end()) {
            // An old entry under the same id would be found first on release and hide the new one.
            std::erase_if(fingers_, [&](const auto& f) { return f.first == p.id; });
            if (Button* b = buttonAt(p.position)) fingers_.emplace_back(p.id, Ref<Button>(b));
        }
        // A finger that went down and came up within one frame passes through both steps, so a
        // quick tap still counts.
        if (!p.released) continue;
        for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
            if (it->first != p.id) continue;
            Button* down = it->second.get();
            fingers_.erase(it);
            // Coming up over another button, or where a panel now covers this one, drops the tap.
            if (down && buttonAt(p.position) == down) queueClick(*down);
            break;
        }
    }
    // Fingers that are gone without coming up (the window lost them) hold nothing.
    std::erase_if(fingers_, [&](const auto& f) { return !input.pointer(f.first); });
}

}  // namespace engine
