#pragma once
// Test fixture: a fresh Engine per test over a temporary assets folder, with a Trace service, and
// helpers that advance it by frames of a fixed length.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "tests/support/TempDir.h"
#include "tests/support/Trace.h"

namespace tests {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineFixture() : dir_(folder_.path()) { std::filesystem::create_directories(dir_ / "scenes"); }
    ~EngineFixture() override { engine_.reset(); }

    // Component types of the test; called once when the engine is made.
    virtual void registerTypes(engine::TypeRegistry& /*types*/) {}

    // Scene files must be written before the engine is first used: the build list is read then.
    void writeScene(const std::string& name, const std::string& json) {
        writeFile("scenes/" + name + ".json", json);
    }
    void writeFile(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }
    std::filesystem::path sceneFile(const std::string& name) const {
        return dir_ / "scenes" / (name + ".json");
    }

    engine::Engine& engine() {
        if (!engine_) {
            engine::EngineConfig config;
            config.assetsDir = dir_;
            config.dataDir = dir_ / "data";
            config.echoLog = false;
            engine_ = std::make_unique<engine::Engine>(config);
            trace_ = std::make_shared<Trace>();
            engine_->services().provide(trace_);
            registerTypes(engine_->types());
        }
        return *engine_;
    }
    // Ends the run; the next engine() makes a fresh one over the same files.
    void restart() { engine_.reset(); }
    engine::World& world() { return engine().world(); }
    // The object at a path of the loaded world; a missing one fails the test that asked for it.
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o) throw std::logic_error("no object " + path);
        return *o;
    }
    Trace& trace() {
        engine();
        return *trace_;
    }

    void frame(float dt = kFrame) { engine().runFrame(dt); }
    // Frames of `dt` until `seconds` have passed.
    void run(float seconds, float dt = kFrame) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) frame(dt);
    }

    std::vector<std::string> logTexts() {
        std::vector<std::string> out;
        for (const auto& line : engine().log().lines()) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> newLogTexts() {
        std::vector<std::string> out;
        for (const auto& line : engine().log().takeNew()) out.push_back(line.text);
        return out;
    }

    std::unique_ptr<engine::Engine> engine_;

  private:
    TempDir folder_;
    std::filesystem::path dir_;
    // Held here too, so that a test can read it after the run ended.
    std::shared_ptr<Trace> trace_;
};

}  // namespace tests
