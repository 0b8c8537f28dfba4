/*
 * Holds the player's settings as whole numbers, described by one table of keys, ranges, defaults
 * and steps. The constructor reads and checks the stored values, set clamps and saves a new one,
 * and step turns a button press into a call of set. Saving does not change sound or picture: that
 * takes a call of apply. Beside each value a flag tells whether it came from the player or is only
 * the default.
 */
#include "game/settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"

namespace game {

namespace {
// Indexed by the value of the Shadows setting, so the order and count must match its range of 0 to
// 2.
constexpr std::array<std::string_view, 3> kShadowNames{"Off", "Blob", "Map"};

bool isSwitch(const SettingInfo& s) {
    return s.min == 0 && s.max == 1;
}
}  // namespace

// Rows must stand in the order index() gives, since info() picks a row by position without
// checking its id. The table is static, so references and pointers into it stay valid.
const std::array<SettingInfo, Settings::kCount>& Settings::all() {
    static constexpr std::array<SettingInfo, kCount> table{{
        {Setting::MasterVolume, "masterVolume", "settings.masterVolume", "Master volume", 0, 100, 100, 10},
        {Setting::MusicVolume, "musicVolume", "settings.musicVolume", "Music volume", 0, 100, 60, 10},
        {Setting::MouseSensitivity, "mouseSensitivity", "settings.mouseSensitivity", "Mouse sensitivity", 25,
         300, 100, 25},
        {Setting::InvertMouse, "invertMouse", "settings.invertMouse", "Invert mouse", 0, 1, 0, 1},
        {Setting::Fullscreen, "fullscreen", "settings.fullscreen", "Fullscreen", 0, 1, 0, 1},
        {Setting::ResolutionScale, "resolutionScale", "settings.resolutionScale", "Resolution scale", 25, 100,
         100, 5},
        {Setting::AutoResolution, "autoResolution", "settings.autoResolution", "Automatic resolution", 0, 1,
         0, 1},
        {Setting::Shadows, "shadows", "settings.shadows", "Shadows", 0, 2, 1, 1},
        {Setting::ShowFps, "showFps", "settings.showFps", "Frame rate", 0, 1, 0, 1},
        {Setting::ControlsSeen, "controlsSeen", "settings.controlsSeen", "Controls shown", 0, 1, 0, 1},
    }};
    return table;
}

const SettingInfo& Settings::info(Setting s) {
    return all()[index(s)];
}

const SettingInfo* Settings::find(std::string_view name) {
    for (const SettingInfo& s : all()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

Settings::Settings(engine::PrefsStore& prefs, engine::Log& log) : prefs_(prefs) {
    for (const SettingInfo& s : all()) {
        int& v = values_[index(s.id)];
        v = s.fallback;
        const auto stored = prefs.find(s.key);
        if (!stored) continue;
        const auto* i = std::get_if<std::int32_t>(&*stored);
        // A bad entry falls back to the default and is not clamped: a stored resolution scale of
        // 20 gives 100, not 25. The entry itself is left in the store, and the setting still
        // counts as not stored.
        if (!i) {
            log.warning("settings: '" + std::string(s.key) + "' holds text, not a number; using " +
                        std::to_string(s.fallback));
        } else if (*i < s.min || *i > s.max) {
            log.warning("settings: '" + std::string(s.key) + "' holds " + std::to_string(*i) + ", outside " +
                        std::to_string(s.min) + " to " + std::to_string(s.max) + "; using " +
                        std::to_string(s.fallback));
        } else {
            v = *i;
            stored_[index(s.id)] = true;
        }
    }
}

void Settings::set(Setting s, int value) {
    const SettingInfo& entry = info(s);
    values_[index(s)] = std::clamp(value, entry.min, entry.max);
    stored_[index(s)] = true;
    prefs_.setInt(entry.key, values_[index(s)]);
    prefs_.flush();
}

void Settings::step(Setting s, int direction) {
    const SettingInfo& entry = info(s);
    const int now = value(s);
    if (isSwitch(entry) || s == Setting::Shadows) {
        // Switches and shadows wrap round. Stepping down adds count - 1 because % of a negative
        // number would be negative: shadows at 0 gives (0 + 2) % 3 = 2, "Map". Other settings stop
        // at their ends, as set clamps them.
        const int count = entry.max - entry.min + 1;
        set(s, entry.min + ((now - entry.min + (direction < 0 ? count - 1 : 1)) % count));
        return;
    }
    set(s, now + (direction < 0 ? -entry.step : entry.step));
}

std::string Settings::valueText(Setting s) const {
    const int v = value(s);
    if (s == Setting::Shadows) return std::string(kShadowNames[static_cast<std::size_t>(v)]);
    if (isSwitch(info(s))) return v == 1 ? "On" : "Off";
    return std::to_string(v) + "%";
}

void Settings::apply(engine::AudioSystem& audio, engine::RenderSystem& render) const {
    audio.setMasterVolume(static_cast<float>(value(Setting::MasterVolume)) / 100.0f);
    audio.setMusicVolume(static_cast<float>(value(Setting::MusicVolume)) / 100.0f);
    engine::RenderSettings r = render.settings();
    // Inside apply this name hides the member function set. Picture settings the player never
    // stored keep what the renderer already has, while the volumes above are sent even when they
    // are defaults, such as 60 as 0.6 for music.
    auto set = [&](Setting s) { return stored_[index(s)]; };
    if (set(Setting::ResolutionScale))
        r.resolutionScale = static_cast<float>(value(Setting::ResolutionScale)) / 100.0f;
    if (set(Setting::AutoResolution)) r.autoResolution = value(Setting::AutoResolution) == 1;
    // Cast straight from the number, so ShadowMode must use the same order as kShadowNames.
    if (set(Setting::Shadows)) r.shadows = static_cast<engine::ShadowMode>(value(Setting::Shadows));
    if (set(Setting::Fullscreen)) r.fullscreen = value(Setting::Fullscreen) == 1;
    render.setSettings(r);
}

}  // namespace game
