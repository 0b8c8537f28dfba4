/*
 * Derives the opener's visibility each frame from whether the host canvas is active in the
 * hierarchy and whether the panel is switched on. Open and Close act at once, and later frames
 * reach the same result.
 */
#include "game/settings/SettingsPanel.h"

namespace game {

void SettingsPanel::setActive(engine::Ref<engine::SceneObject>& o, bool on) {
    // Skips an empty reference and an object already in the wanted state, so running every frame
    // causes no repeated switching.
    if (engine::SceneObject* s = o.get(); s && s->activeSelf() != on) s->setActive(on);
}

void SettingsPanel::start() {
    setActive(panel, false);
    update();
}

void SettingsPanel::update() {
    const engine::SceneObject* with = showWith.get();
    const bool host = with && with->activeInHierarchy();
    if (!host) setActive(panel, false);
    const engine::SceneObject* p = panel.get();
    setActive(opener, host && !(p && p->activeSelf()));
}

void SettingsPanel::Open() {
    setActive(panel, true);
    setActive(opener, false);
}

void SettingsPanel::Close() {
    setActive(panel, false);
    update();
}

void SettingsPanel::reflect(engine::TypeBuilder<SettingsPanel>& b) {
    b.field("panel", &SettingsPanel::panel)
        .field("opener", &SettingsPanel::opener)
        .field("showWith", &SettingsPanel::showWith)
        .method("Open", &SettingsPanel::Open)
        .method("Close", &SettingsPanel::Close);
}

}  // namespace game
