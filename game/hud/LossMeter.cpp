/*
 * Turns the zone's elapsed time into a bar width and a countdown text on each late update; without
 * a zone both keep what they last showed.
 */
#include "game/hud/LossMeter.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace game {

void LossMeter::lateUpdate() {
    const Wasted* z = zone.get();
    if (!z) return;
    // The clamp keeps the bar within fullWidth: half of kLimit at a width of 400 gives 200.
    const float spent = std::clamp(z->time / Wasted::kLimit, 0.0f, 1.0f);
    if (bar) {
        if (auto* panel = bar->getComponent<engine::Panel>()) panel->size.x = fullWidth * spent;
    }
    if (label) {
        if (auto* text = label->getComponent<engine::Text>()) {
            const float left = std::max(0.0f, Wasted::kLimit - z->time);
            text->text = "Leave the railway yard! " + engine::NumberFormat::fixed(left, 1) + " s";
        }
    }
}

void LossMeter::reflect(engine::TypeBuilder<LossMeter>& b) {
    b.field("zone", &LossMeter::zone)
        .field("bar", &LossMeter::bar)
        .field("label", &LossMeter::label)
        .field("fullWidth", &LossMeter::fullWidth);
}

}  // namespace game
