#pragma once
// A session of the shipped game as a script drives it (headless unless asked), in a data folder of
// its own, with a script runner at hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "app/script/ScriptRunner.h"
#include "tests/support/TempDir.h"

namespace tests {

class ScriptedSession {
  public:
    explicit ScriptedSession(const std::string& scene = "ToMenu", bool headless = true) {
        app::RunOptions o;
        o.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        o.dataDir = data_.path();
        o.echoLog = false;
        o.headless = headless;
        o.vsync = false;
        host_ = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host_->start(scene));
    }
    app::GameHost& host() { return *host_; }
    engine::Engine& engine() { return host_->engine(); }
    const std::filesystem::path& folder() const { return data_.path(); }

    // Runs a script; returns what it printed, and fails the test on an exit status other than 0.
    std::string run(const std::string& script) {
        std::ostringstream out, err;
        app::ScriptRunner runner(*host_, out, err);
        EXPECT_EQ(runner.runText(script, "test.play"), 0) << err.str() << "\nin:\n" << script.substr(0, 2000);
        return out.str();
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    TempDir data_{"ks-session"};
    std::unique_ptr<app::GameHost> host_;
};

}  // namespace tests
