#pragma once
// Loads the window module (the SDL window, OpenGL, ImGui and OpenAL backends and the play window)
// and opens windows through it. The executable links none of those libraries, so that a headless
// run never loads them.

#include <filesystem>
#include <memory>

#include "app/GameWindow.h"

namespace app {

class WindowModule {
  public:
    // Where the module is: beside an installed executable (in the library folder's kestrune2/);
    // for an executable of the build tree, the build's own; empty when the executable's folder is
    // unknown.
    static std::filesystem::path defaultPath();

    // Loads the module at `path` (for good, see ModuleFile) and finds its entry point; throws
    // engine::WindowError saying why it cannot.
    explicit WindowModule(const std::filesystem::path& path);

    // Opens a window; throws engine::WindowError when the window system gives none, and
    // std::runtime_error when the window cannot draw.
    std::unique_ptr<GameWindow> open(const RunOptions& options) const;

  private:
    decltype(&kestrune2_open_window) open_ = nullptr;
};

}  // namespace app
