#pragma once
// Makes the engine of one run with everything the game needs (types, services), starts it at a
// scene, and restarts it afresh in the same data folder.

#include <memory>
#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "engine/runtime/Engine.h"

namespace app {

class GameHost {
public:
    explicit GameHost(RunOptions options);
    ~GameHost();

    const RunOptions& options() const { return options_; }
    engine::Engine& engine() { return *engine_; }

    // Starts a fresh run at `scene` (the first scene when empty). False when it cannot be loaded.
    bool start(const std::string& scene = {});
    // Ends the run as quitting does, then starts a fresh one.
    bool restart(const std::string& scene = {});
    void frame() { engine_->runFrame(options_.dt); }
    void shutdown();

private:
    void makeEngine();

    RunOptions options_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
