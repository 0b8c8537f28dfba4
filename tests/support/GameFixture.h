#pragma once
// Builds the game as a scripted run does (GameHost, the shipped assets, a fresh data folder) and
// drives it frame by frame, with the C locale so the balance groups digits with ','.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ads/Ad.h"
#include "game/state/MoneySave.h"
#include "sdk/ads/AdsPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
  protected:
    GameFixture() : host_(options(data_.path())) {}

    static app::RunOptions options(const std::filesystem::path& dataDir) {
        app::RunOptions o;
        o.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        o.dataDir = dataDir;
        o.echoLog = false;
        o.scripted = true;
        return o;
    }

    std::filesystem::path storeFile() const { return data_.path() / "prefs.sqlite"; }

    // What an earlier run of the game would have left in the store.
    void seedStore(const std::map<std::string, std::int32_t>& values) {
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(storeFile(), log);
        for (const auto& [key, value] : values) store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }

    // The integers the store file holds now, read by a second connection while the game runs, so
    // only what a flush made durable is seen.
    std::map<std::string, std::int32_t> storedInts() const {
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(storeFile(), log);
        std::map<std::string, std::int32_t> out;
        for (const auto& entry : store.entries()) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) out[entry.key] = *i;
        }
        return out;
    }

    void start(const std::string& scene = "ToHome1") { ASSERT_TRUE(host_.start(scene)) << scene; }

    // As the script's `scene`: frames until the scene is active and its start hooks have run.
    void loadScene(const std::string& name) {
        engine().scenes().load(name);
        for (int i = 0; i < 10; ++i) {
            host_.frame();
            if (engine().scenes().activeSceneName() == name && !engine().scenes().busy()) return;
        }
        FAIL() << "scene " << name << " did not load";
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) host_.frame();
    }
    // Frames until `seconds` of game time have passed since `from` (a value of gameTime()).
    void runUntil(double from, double seconds) {
        for (int guard = 0; gameTime() < from + seconds - 1e-6; ++guard) {
            ASSERT_LT(guard, 100000) << "game time does not advance";
            host_.frame();
        }
    }
    // Frames for `seconds` of real time, as the script's `run`.
    void run(double seconds) {
        frames(static_cast<int>(std::ceil(seconds / double(host_.options().dt) - 1e-6)));
    }

    double gameTime() { return engine().time().timePrecise(); }
    engine::Engine& engine() { return host_.engine(); }
    sdk::AdsControl& ads() { return engine().services().get<sdk::AdsPlatform>().control(); }

    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* o = engine().world().findObject(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    MoneySave& wallet() { return *object("Wallet").getComponent<MoneySave>(); }
    engine::AudioSource& coin() { return *object("Wallet").getComponent<engine::AudioSource>(); }
    Ad& adService() { return *object("Ad").getComponent<Ad>(); }

    int requestsOf(sdk::AdKind kind) {
        int n = 0;
        for (const auto& r : ads().requests()) n += r.kind == kind ? 1 : 0;
        return n;
    }

    tests::ScopedEnv locale_{"LC_ALL", "C"};
    tests::TempDir data_;
    app::GameHost host_;
};

}  // namespace game::testing
