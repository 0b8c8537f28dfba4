/*
 * Fades a panel's shade and texts in by recomputing their look each frame from a remembered copy.
 * Enabling takes that copy once and restarts the clock; update() advances it and calls show()
 * until the progress reaches 1, when restore() puts the copy back. Disabling restores too, so a
 * fade cut short leaves no half-faded widgets.
 */
#include "game/hud/LossFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// The stages as shares of the whole: the shade over all of it, the title from a sixth to two
// thirds, the other texts in the last half.
constexpr float kTitleFrom = 0.15f, kTitleTo = 0.65f;
constexpr float kRestFrom = 0.5f;
constexpr float kTitleGrow = 2.0f;  // the title's size at its first frame, times its own
constexpr glm::vec3 kFlash{0.55f, 0.04f, 0.03f};

// Maps t to 0..1 within its stage: for the title, t = 0.4 gives (0.4 - 0.15) / 0.5 = 0.5, which
// easeOut() turns into 0.75.
float stage(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}
float easeOut(float u) {
    return 1 - (1 - u) * (1 - u);
}

void collect(engine::SceneObject& o, std::vector<engine::UiWidget*>& out) {
    for (engine::UiWidget* w : o.getComponents<engine::UiWidget>()) out.push_back(w);
    for (engine::Transform* child : o.transform().children()) collect(child->object(), out);
}
}  // namespace

float LossFade::progress() const {
    return seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
}

void LossFade::remember() {
    // Must run before the first show(), which overwrites the values copied here.
    if (remembered_) return;
    remembered_ = true;
    std::vector<engine::UiWidget*> widgets;
    collect(panel ? *panel : object(), widgets);
    for (engine::UiWidget* w : widgets) {
        const auto* text = dynamic_cast<const engine::Text*>(w);
        // Widgets that are neither text nor the shade are not recorded, so the fade leaves them
        // alone.
        if (!text && w != shade.get()) continue;
        looks_.push_back({w, w->color, w->alpha, text ? text->fontSize : 0});
    }
}

void LossFade::onEnable() {
    remember();
    elapsed_ = 0;
    // Applied at once, so the panel need not wait for an update() to leave its full look.
    show(0);
}

void LossFade::onDisable() {
    restore();
}

void LossFade::update() {
    if (progress() >= 1) return;
    elapsed_ += world().time().unscaledDeltaTime();
    // The last frame puts back the scene's own values, exactly.
    if (progress() >= 1)
        restore();
    else
        show(progress());
}

void LossFade::show(float t) {
    const float shadeIn = easeOut(t);
    const float titleIn = easeOut(stage(t, kTitleFrom, kTitleTo));
    const float restIn = stage(t, kRestFrom, 1.0f);
    for (const Look& look : looks_) {
        engine::UiWidget* w = look.widget.get();
        if (!w) continue;
        if (w == shade.get()) {
            w->alpha = look.alpha * shadeIn;
            w->color = kFlash + (look.color - kFlash) * shadeIn;
        } else if (w == title.get()) {
            w->alpha = look.alpha * titleIn;
            // Falls from 2 to 1 as titleIn rises: at titleIn = 0.75 it is 1.25, so a size of 40 is
            // drawn at 50.
            const float grow = kTitleGrow + (1 - kTitleGrow) * titleIn;
            static_cast<engine::Text*>(w)->fontSize = static_cast<int>(std::lround(look.fontSize * grow));
        } else {
            w->alpha = look.alpha * restIn;
        }
    }
}

void LossFade::restore() {
    for (const Look& look : looks_) {
        engine::UiWidget* w = look.widget.get();
        if (!w) continue;
        w->color = look.color;
        w->alpha = look.alpha;
        if (auto* text = dynamic_cast<engine::Text*>(w)) text->fontSize = look.fontSize;
    }
    // Marks the fade as finished, so update() returns early until the next enable.
    elapsed_ = seconds;
}

void LossFade::reflect(engine::TypeBuilder<LossFade>& b) {
    b.field("panel", &LossFade::panel)
        .field("shade", &LossFade::shade)
        .field("title", &LossFade::title)
        .field("seconds", &LossFade::seconds);
}

}  // namespace game
