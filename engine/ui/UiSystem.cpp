#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/KeyNames.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void UiSystem::dispatchClicks() {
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

void UiSystem::queueKeyPresses(const std::function<bool(std::string_view)>& keyDown) {
    std::vector<std::string_view> used;
    for (const Ref<Button>& ref : keyed_) {
        Button* b = ref.get();
        if (!b || !b->pressable() || !keyDown(b->key)) continue;
        if (std::find(used.begin(), used.end(), b->key) != used.end()) continue;
        used.push_back(b->key);
        queueClick(*b);
    }
}

}  // namespace engine
