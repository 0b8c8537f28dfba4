#pragma once
// The window a person plays in, as the executable sees it: it lives in the window module (loaded
// only when a window is asked for), so the executable reaches it through this interface alone.

#include <memory>
#include <optional>
#include <string>

#include "app/RunOptions.h"

namespace engine {
class Engine;
}

namespace app {

class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // The run that draws, sounds and takes input from now on; detach before its engine shuts down.
    virtual void attach(engine::Engine& engine) = 0;
    virtual void detach() = 0;
    // Takes the events that came since the last call; false once the person has closed the window.
    virtual bool pump() = 0;
    virtual bool vsync() const = 0;
    // How long the next frame of play lasts, as the window's tools have it: `realSeconds` as they
    // are, slowed, or none at all while the inspector holds the game (the window then shows the held
    // frame itself).
    virtual std::optional<float> pace(float realSeconds) = 0;
    virtual const std::string& glDescription() const = 0;
};

// What the module's entry point hands back: the window, or what kept it from opening.
struct WindowOpening {
    std::unique_ptr<GameWindow> window;
    std::string error;
    // The window opened but its drawing could not be set up (a shader the driver refuses); else
    // the window system could not give one.
    bool cannotDraw = false;
};

// The window module's one entry point; it throws nothing.
extern "C" void kestrune2_open_window(const RunOptions& options, WindowOpening& opening) noexcept;

}  // namespace app
