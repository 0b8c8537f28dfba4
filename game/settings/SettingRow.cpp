/*
 * Looks its setting up by name on every call, so a name the table does not know leaves the row
 * inert: start logs the error, and change and show return early. A change runs as step, apply,
 * show, so the text is built from the value after clamping or wrapping.
 */
#include "game/settings/SettingRow.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/settings/Settings.h"

namespace game {

void SettingRow::start() {
    if (!Settings::find(setting))
        service<engine::Log>().error("setting row '" + object().name() + "': no setting named '" + setting +
                                     "'");
    show();
}

void SettingRow::update() {
    // Rebuilt each frame, so the text also follows changes made outside this row.
    show();
}

void SettingRow::change(int direction) {
    const SettingInfo* info = Settings::find(setting);
    auto* settings = findService<Settings>();
    if (!info || !settings) return;
    settings->step(info->id, direction);
    settings->apply(service<engine::AudioSystem>(), service<engine::RenderSystem>());
    show();
}

void SettingRow::show() {
    const SettingInfo* info = Settings::find(setting);
    const auto* settings = findService<Settings>();
    auto* text = object().getComponent<engine::Text>();
    if (!info || !settings || !text) return;
    text->text = std::string(info->label) + ": " + settings->valueText(info->id);
}

void SettingRow::reflect(engine::TypeBuilder<SettingRow>& b) {
    b.field("setting", &SettingRow::setting).method("Up", &SettingRow::Up).method("Down", &SettingRow::Down);
}

}  // namespace game
