// The player's settings: kept across a restart and applied at start; stored values of the wrong type
// or out of range fall back to their defaults with one log line each, and the game's own keys are
// never touched; the settings panel's rows change and apply a setting at once.

#include "game/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/settings/SettingRow.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Runs on a level that holds nothing but a wallet: the settings are a service of the engine, and
// the wallet brings the game's own keys that share the store with them.
class SettingsTest : public SmallSceneFixture {
  protected:
    void SetUp() override { writeScene("Level", R"({ "objects": [ { "template": "Wallet" } ] })"); }
    Settings& settings() { return engine().services().get<Settings>(); }
    // Counts the lines in the engine's log that begin with "settings: ", so a test notices a
    // missing complaint as well as a repeated one.
    int settingLines() {
        int n = 0;
        for (const auto& l : engine().log().lines()) n += l.text.starts_with("settings: ") ? 1 : 0;
        return n;
    }
    // Call it before the engine starts, so that the settings find the text when they load. The
    // store opened here closes at the end of the function, and its separate log keeps any line of
    // its own out of settingLines().
    void seedText(const std::string& key, const std::string& value) {
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(dataDir() / "prefs.sqlite", log);
        store.setString(key, value);
        ASSERT_TRUE(store.flush());
    }
};

// Settings are given as whole numbers and some are read back as factors: 40 becomes a master
// volume of 0.4, and 150 a mouse sensitivity of 1.5. The test runs no frame between the changes
// and the restart, so keeping them must not depend on one.
TEST_F(SettingsTest, ChangesAreKeptAcrossARestartAndAppliedAtStart) {
    start("Level");
    settings().set(Setting::MasterVolume, 40);
    settings().set(Setting::MusicVolume, 20);
    settings().set(Setting::MouseSensitivity, 150);
    settings().set(Setting::InvertMouse, 1);
    settings().set(Setting::Shadows, 2);
    settings().set(Setting::ResolutionScale, 75);
    settings().set(Setting::ShowFps, 0);
    restart("Level");
    EXPECT_EQ(settings().value(Setting::MasterVolume), 40);
    EXPECT_EQ(settings().value(Setting::MusicVolume), 20);
    EXPECT_FLOAT_EQ(settings().mouseSensitivity(), 1.5f);
    EXPECT_TRUE(settings().invertMouse());
    EXPECT_FALSE(settings().showFps());
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine().audio().musicVolume(), 0.2f);
    EXPECT_EQ(engine().render().settings().shadows, engine::ShadowMode::Map);
    EXPECT_FLOAT_EQ(engine().render().settings().resolutionScale, 0.75f);
    EXPECT_EQ(settingLines(), 0);
}

TEST_F(SettingsTest, BadStoredValuesFallBackWithOneLineEachAndLeaveTheGameKeysAlone) {
    seedStore({{"Int", 3000},
               {"aaa5", 1},
               {"ind2", 2},
               {"settings.masterVolume", 250},     // above the range
               {"settings.mouseSensitivity", -5},  // below it
               {"settings.shadows", 3},            // no such mode
               {"settings.musicVolume", 30}});     // a good one stays
    seedText("settings.invertMouse", "yes");       // the wrong type
    start("Level");
    frames(3);
    EXPECT_EQ(settings().value(Setting::MasterVolume), 100);
    EXPECT_EQ(settings().value(Setting::MouseSensitivity), 100);
    EXPECT_EQ(settings().value(Setting::Shadows), 1);
    EXPECT_EQ(settings().value(Setting::InvertMouse), 0);
    EXPECT_EQ(settings().value(Setting::MusicVolume), 30);
    // One line for each of the four bad values: master volume, mouse sensitivity, shadows and
    // invert mouse. The music volume of 30 is in range and adds none.
    EXPECT_EQ(settingLines(), 4);
    // Changing a setting writes only its own key.
    settings().set(Setting::MasterVolume, 70);
    frames(2);
    const auto stored = storedInts();
    EXPECT_EQ(stored.at("Int"), 3000);
    EXPECT_EQ(stored.at("aaa5"), 1);
    EXPECT_EQ(stored.at("ind2"), 2);
    EXPECT_EQ(stored.at("settings.masterVolume"), 70);
    EXPECT_EQ(stored.at("settings.shadows"), 3) << "a bad value not set again stays as it was";
    // The integers in the store may be settings, the balance, flags or pickup slots; a key of any
    // other kind fails here.
    for (const auto& [key, value] : stored) {
        EXPECT_TRUE(key.starts_with("settings.") || key == "Int" || key.starts_with("ind") ||
                    key.starts_with("aaa"))
            << key;
    }
}

// Works on a bare store, without engine or scene. Log, directory and store are declared before the
// settings, so at the end of the test the settings are destroyed first.
TEST(SettingsSteps, NumbersStepWithinTheirRangeAndSwitchesGoRound) {
    engine::Log log;
    log.setEcho(false);
    tests::TempDir dir;
    engine::PrefsStore store(dir.path() / "prefs.sqlite", log);
    Settings s(store, log);
    struct Case {
        Setting setting;
        int from, direction, to;
        const char* text;
    };
    // Numbers stop at their ends: 100 stepped up stays 100, while 100 stepped down gives 90. The
    // choices wrap instead: shadows 2 stepped up returns to 0, and 0 stepped down goes to 2.
    const Case cases[] = {
        {Setting::MasterVolume, 100, +1, 100, "100%"}, {Setting::MasterVolume, 100, -1, 90, "90%"},
        {Setting::MasterVolume, 0, -1, 0, "0%"},       {Setting::ResolutionScale, 25, -1, 25, "25%"},
        {Setting::InvertMouse, 0, +1, 1, "On"},        {Setting::InvertMouse, 1, +1, 0, "Off"},
        {Setting::Shadows, 2, +1, 0, "Off"},           {Setting::Shadows, 0, -1, 2, "Map"},
        {Setting::Shadows, 0, +1, 1, "Blob"},
    };
    for (const Case& c : cases) {
        // Setting the start value first frees each row from what the row before it left behind.
        s.set(c.setting, c.from);
        s.step(c.setting, c.direction);
        EXPECT_EQ(s.value(c.setting), c.to) << Settings::info(c.setting).name << " from " << c.from;
        EXPECT_EQ(s.valueText(c.setting), c.text) << Settings::info(c.setting).name;
        EXPECT_EQ(store.getInt(Settings::info(c.setting).key), c.to);
    }
}

TEST_F(SettingsTest, ARowShowsItsSettingAndItsButtonsApplyAtOnce) {
    writeScene("Panel", R"({ "objects": [
        { "name": "Row", "components": [ { "type": "Text" },
                                         { "type": "SettingRow", "setting": "masterVolume" } ] } ] })");
    start("Panel");
    frame();
    engine::SceneObject& row = object("Row");
    EXPECT_EQ(row.getComponent<engine::Text>()->text, "Master volume: 100%");
    // Two steps of 10 take 100 to 80. No frame runs before the checks, so Down itself must change
    // the text, the audio and the stored value.
    row.getComponent<SettingRow>()->Down();
    row.getComponent<SettingRow>()->Down();
    EXPECT_EQ(row.getComponent<engine::Text>()->text, "Master volume: 80%");
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 0.8f);
    EXPECT_EQ(storedInts().at("settings.masterVolume"), 80);
}

}  // namespace
}  // namespace game::testing
