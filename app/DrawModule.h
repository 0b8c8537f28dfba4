#pragma once
// Loads the drawing module and makes frame drawers through it. The module holds the game's drawing
// on the CPU (the scene's rasterizer, the frame's plan and bakes, the ImGui UI and its picture), which
// a run without a window needs only once it draws a capture; the window module takes it too. The
// executable links none of it, so that a headless run that captures nothing never loads it.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/FrameDrawer.h"

namespace engine {
class Log;
}

namespace app {

// What the module's entry point hands back: the drawer, or what kept it from being made.
struct FrameDrawerMaking {
    std::unique_ptr<engine::FrameDrawer> drawer;
    std::string error;
};

// The drawing module's entry point; it throws nothing.
extern "C" void kestrune2_make_frame_drawer(engine::Log& log, FrameDrawerMaking& making) noexcept;

class DrawModule {
  public:
    // Where the module is (see ModuleFile::find).
    static std::filesystem::path defaultPath();

    // Loads the module at `path` and finds its entry point; throws std::runtime_error saying why it
    // cannot.
    explicit DrawModule(const std::filesystem::path& path);

    // A drawer of frames without a window, on the calling thread; its notes go to `log`, which must
    // outlive it. Throws std::runtime_error when it cannot be made.
    std::unique_ptr<engine::FrameDrawer> makeDrawer(engine::Log& log) const;

  private:
    decltype(&kestrune2_make_frame_drawer) make_ = nullptr;
};

}  // namespace app
