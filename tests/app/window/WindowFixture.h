#pragma once
// Window tests draw into an invisible window (SDL's offscreen driver through Mesa's EGL), so that
// they run on machines without a display.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/RunOptions.h"
#include "tests/support/TempDir.h"

namespace tests {

class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    const std::filesystem::path& dir() const { return folder_.path(); }

    // The shipped game in a window of 1280x720, driven as a script would.
    app::RunOptions windowOptions() const {
        app::RunOptions o;
        o.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        o.dataDir = dir() / "data";
        o.headless = false;
        o.scripted = true;
        o.echoLog = false;
        o.vsync = false;
        std::filesystem::create_directories(o.dataDir);
        return o;
    }

  private:
    TempDir folder_{"ks-window"};
};

}  // namespace tests
