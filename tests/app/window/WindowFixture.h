#pragma once
// Window tests draw into an invisible window (SDL's offscreen driver through Mesa's EGL), so that
// they run on machines without a display.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/RunOptions.h"

namespace tests {

class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "ks-window-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
    }
    ~WindowFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

    // The shipped game in a window of 1280x720, driven as a script would.
    app::RunOptions windowOptions() const {
        app::RunOptions o;
        o.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        o.dataDir = dir_ / "data";
        o.headless = false;
        o.scripted = true;
        o.echoLog = false;
        o.vsync = false;
        std::filesystem::create_directories(o.dataDir);
        return o;
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace tests
