#include "engine/ui/UiSystem.h"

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

}  // namespace engine
