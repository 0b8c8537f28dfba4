#pragma once
// The player's settings (volumes, the mouse, the screen, the frame-rate overlay) and whether the
// controls overlay was shown yet: kept in the preference store under "settings.*" keys of their own,
// beside the game's keys, and applied to the audio and render services.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class AudioSystem;
class Log;
class PrefsStore;
class RenderSystem;
}  // namespace engine

namespace game {

enum class Setting {
    MasterVolume,
    MusicVolume,
    MouseSensitivity,
    InvertMouse,
    Fullscreen,
    ResolutionScale,
    AutoResolution,
    Shadows,
    ShowFps,
    ControlsSeen,
};

struct SettingInfo {
    Setting id;
    std::string_view name;   // as a row names it: "masterVolume"
    std::string_view key;    // in the preference store: "settings.masterVolume"
    std::string_view label;  // as the panel shows it
    int min, max, fallback, step;
};

class Settings {
  public:
    static constexpr std::size_t kCount = 10;

    // Reads every setting; a stored value of the wrong type or out of range counts as absent (its
    // default), with one log line, and stays in the store until the player sets that setting.
    Settings(engine::PrefsStore& prefs, engine::Log& log);

    static const std::array<SettingInfo, kCount>& all();
    static const SettingInfo& info(Setting s);
    // By row name ("masterVolume"); null for none.
    static const SettingInfo* find(std::string_view name);

    int value(Setting s) const { return values_[index(s)]; }
    // Clamped to the setting's range, written to the store and flushed.
    void set(Setting s, int value);
    // One step up (+1) or down (-1): numbers by their step within the range, switches and the shadow
    // mode round and round.
    void step(Setting s, int direction);
    // The value as the panel shows it: "80%", "On", "Blob".
    std::string valueText(Setting s) const;

    float mouseSensitivity() const { return static_cast<float>(value(Setting::MouseSensitivity)) / 100.0f; }
    bool invertMouse() const { return value(Setting::InvertMouse) == 1; }
    bool showFps() const { return value(Setting::ShowFps) == 1; }

    // Puts the volumes into the audio service, and the screen values the player has set into the
    // render service (the others stay as the run was started with, e.g. `--shadows off`).
    void apply(engine::AudioSystem& audio, engine::RenderSystem& render) const;

  private:
    static std::size_t index(Setting s) { return static_cast<std::size_t>(s); }

    engine::PrefsStore& prefs_;
    std::array<int, kCount> values_{};
    std::array<bool, kCount> stored_{};  // the store holds a good value of the player's
};

}  // namespace game
