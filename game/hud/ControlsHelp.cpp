#include "game/hud/ControlsHelp.h"

#include "engine/input/Input.h"
#include "game/settings/Settings.h"

namespace game {

void ControlsHelp::start() {
    const auto* settings = findService<Settings>();
    // Only until the player has seen it once: it counts as seen once it was hidden or left.
    if (engine::SceneObject* o = overlay.get())
        o->setActive(settings && settings->value(Setting::ControlsSeen) == 0);
}

void ControlsHelp::update() {
    if (service<engine::Input>().getKeyDown("f1")) Toggle();
}

void ControlsHelp::onDestroy() {
    if (const engine::SceneObject* o = overlay.get(); o && o->activeSelf()) markSeen();
}

void ControlsHelp::markSeen() {
    auto* settings = findService<Settings>();
    if (settings && settings->value(Setting::ControlsSeen) == 0) settings->set(Setting::ControlsSeen, 1);
}

void ControlsHelp::Show() {
    if (engine::SceneObject* o = overlay.get()) o->setActive(true);
}

void ControlsHelp::Hide() {
    if (engine::SceneObject* o = overlay.get()) o->setActive(false);
    markSeen();
}

void ControlsHelp::Toggle() {
    engine::SceneObject* o = overlay.get();
    if (!o) return;
    if (o->activeSelf())
        Hide();
    else
        Show();
}

void ControlsHelp::reflect(engine::TypeBuilder<ControlsHelp>& b) {
    b.field("overlay", &ControlsHelp::overlay)
        .method("Show", &ControlsHelp::Show)
        .method("Hide", &ControlsHelp::Hide)
        .method("Toggle", &ControlsHelp::Toggle);
}

}  // namespace game
