#pragma once
// Makes the engine of one run with everything the game needs (types, services), starts it at a
// scene, and restarts it afresh in the same data folder. Without `headless` it opens the window,
// which every run of the session draws in.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/RunOptions.h"
#include "app/RunRecorder.h"
#include "engine/runtime/Engine.h"

namespace app {

class GameWindow;

// Thrown by frame() when the person closed the window while a script drove it.
class WindowClosed : public std::runtime_error {
  public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

class GameHost {
  public:
    // Opens the window unless headless (loading the window module); throws engine::WindowError when
    // it cannot, and std::runtime_error when the window cannot draw.
    explicit GameHost(RunOptions options);
    ~GameHost();

    const RunOptions& options() const { return options_; }
    // The length of the frames from now on (a script's `dt` line).
    void setFrameTime(float seconds) { options_.dt = seconds; }
    // The session's recording, whether one is going or not.
    RunRecorder& recorder() { return recorder_; }
    engine::Engine& engine() { return *engine_; }
    // Whether a run is going: false after shutdown() until the next start().
    bool running() const { return engine_ != nullptr; }
    GameWindow* window() { return window_.get(); }

    // Starts a fresh run at `scene` (the first scene when empty). False when it cannot be loaded.
    bool start(const std::string& scene = {});
    // Ends the run as quitting does, then starts a fresh one.
    bool restart(const std::string& scene = {});
    // One frame of the fixed length; a window takes its events first (throws WindowClosed).
    void frame();
    // One frame of `realSeconds` (a window takes its events first); false once it was closed.
    bool frame(float realSeconds);
    // A person plays in the window, in real time, until they close it or the game quits; then
    // the run ends as quitting does.
    void play();
    void shutdown();
    // Preference values that a run of this session ended without writing (see Engine::shutdown).
    std::size_t unsavedValues() const { return unsaved_; }

  private:
    void makeEngine();
    void runFrame(float seconds);

    RunOptions options_;
    RunRecorder recorder_{options_};
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::size_t unsaved_ = 0;
};

}  // namespace app
