#pragma once
// Runs the game over scenes a test writes itself (a temporary assets folder with the shipped
// templates and ad settings), in frames of one physics step each, so that every trigger contact a
// test causes by moving an object lands in the very next frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/GameTime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/state/MoneySave.h"
#include "sdk/ads/AdsPlatform.h"
#include "tests/support/TempDir.h"

namespace game::testing {

class SmallSceneFixture : public ::testing::Test {
  protected:
    // One fixed step per frame: a move made between frames is judged by the next frame's step.
    static constexpr float kFrame = engine::GameTime::kFixedStep;

    SmallSceneFixture() : dataDir_(root_.path() / "data") {
        const std::filesystem::path shipped = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        std::filesystem::create_directories(assets() / "scenes");
        std::filesystem::create_directories(assets() / "config");
        std::filesystem::copy(shipped / "prefabs", assets() / "prefabs",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "config" / "ads.json", assets() / "config" / "ads.json");
        std::filesystem::create_directories(dataDir_);
    }

    // A folder of the test's own, removed after the test.
    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path assets() const { return root_.path() / "assets"; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Another data folder for the runs started from now on (made by nobody: the test decides).
    void useDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }

    // Scenes must be written before start(): the build list is read when the run begins.
    void writeScene(const std::string& name, const std::string& json) {
        std::ofstream(assets() / "scenes" / (name + ".json"), std::ios::binary) << json;
    }

    void start(const std::string& scene) {
        host_ = std::make_unique<app::GameHost>(options());
        ASSERT_TRUE(host_->start(scene)) << scene;
    }
    // Ends the run as quitting does and starts a fresh one over the same data folder.
    void restart(const std::string& scene) { ASSERT_TRUE(host_->restart(scene)) << scene; }

    // What an earlier run would have left in the preference store.
    void seedStore(const std::map<std::string, std::int32_t>& values) {
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(dataDir() / "prefs.sqlite", log);
        for (const auto& [key, value] : values) store.setInt(key, value);
        ASSERT_TRUE(store.flush());
    }
    // The integers the store file holds now, read by a second connection: what a flush made durable.
    std::map<std::string, std::int32_t> storedInts() const {
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(dataDir() / "prefs.sqlite", log);
        std::map<std::string, std::int32_t> out;
        for (const auto& entry : store.entries()) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) out[entry.key] = *i;
        }
        return out;
    }

    void frame() { host_->frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host_->frame();
    }
    double gameTime() { return engine().time().timePrecise(); }
    // Frames until `seconds` of game time have passed since `from` (a value of gameTime()).
    void runUntil(double from, double seconds) {
        for (int guard = 0; gameTime() < from + seconds - 1e-6; ++guard) {
            ASSERT_LT(guard, 100000) << "game time does not advance";
            host_->frame();
        }
    }

    engine::Engine& engine() { return host_->engine(); }
    sdk::AdsControl& ads() { return engine().services().get<sdk::AdsPlatform>().control(); }

    engine::SceneObject* find(const std::string& path) { return engine().world().findObject(path); }
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* o = find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void place(const std::string& path, glm::vec3 position) {
        object(path).transform().setPosition(position);
    }
    MoneySave& wallet() { return *object("Wallet").getComponent<MoneySave>(); }

    // Names of the loaded scenes in load order, the keep-across-loads scene left out.
    std::vector<std::string> sceneNames() {
        std::vector<std::string> names;
        for (const engine::Scene* s : engine().world().scenes()) names.push_back(s->name());
        return names;
    }

  private:
    app::RunOptions options() const {
        app::RunOptions o;
        o.assetsDir = assets();
        o.dataDir = dataDir();
        o.dt = kFrame;
        o.echoLog = false;
        o.scripted = true;
        return o;
    }

    tests::TempDir root_;
    std::filesystem::path dataDir_;
    std::unique_ptr<app::GameHost> host_;  // the run goes before its folders
};

}  // namespace game::testing
