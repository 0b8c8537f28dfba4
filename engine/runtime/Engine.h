#pragma once
// One run of the game: owns the objects, scenes, time and services, and runs the frame loop.
// Tests make a fresh Engine each; nothing of a run outlives it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineConfig.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The points of the frame where subsystems of other layers take part.
enum class FrameStage {
    Begin,      // before scene loads take effect: devices, SDK callbacks
    FixedStep,  // once per fixed step: physics and trigger events
    Render,     // after late updates and the GUI pass: drawing
    End,        // after destroys and asynchronous scene work
};

// Where the time of the last frame went, in seconds; the rest of `total` is game logic.
struct FrameTimes {
    double physics = 0;  // fixed steps: the physics world and trigger events
    double render = 0;   // Render hooks and drawing (the window's, or captures)
    double total = 0;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Typed getters for the app and tests; components reach the same services through
    // Component::service<T>().
    const EngineConfig& config() const { return config_; }
    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    World& world() { return *world_; }
    GameTime& time() { return world_->time(); }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Platform& platform() { return *platform_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    ServiceRegistry& services() { return world_->services(); }
    std::mt19937& random() { return random_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    PhysicsSystem& physics() { return *physics_; }
    RenderSystem& render() { return *render_; }
    // The preference store in the data folder, opened on first use.
    PrefsStore& prefs();

    void addHook(FrameStage stage, std::function<void()> hook);
    // Called (in order) when the run ends, before objects are destroyed: flushing stores.
    void addShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }

    // One frame of `realSeconds` (capped for game time as engines do).
    void runFrame(float realSeconds);
    std::int64_t frameCount() const { return world_->time().frameCount(); }
    const FrameTimes& lastFrameTimes() const { return frameTimes_; }

    // Ends the run as quitting does: shutdown hooks, then every object's destroy hooks, then the last
    // flush of the preference store. Values that flush could not write are lost with the run: the log
    // says so, and unsavedAtShutdown() counts them.
    void shutdown();
    std::size_t unsavedAtShutdown() const { return unsaved_; }

  private:
    void runHooks(FrameStage stage);

    EngineConfig config_;
    Log log_;
    TypeRegistry types_;
    MainThreadQueue mainThread_;
    std::mt19937 random_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    Input* input_ = nullptr;
    Platform* platform_ = nullptr;
    UiSystem* ui_ = nullptr;
    AudioSystem* audio_ = nullptr;
    PhysicsSystem* physics_ = nullptr;
    RenderSystem* render_ = nullptr;
    FrameTimes frameTimes_;
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<std::function<void()>> hooks_[4];
    std::vector<std::function<void()>> shutdownHooks_;
    bool shutDown_ = false;
    std::size_t unsaved_ = 0;
};

}  // namespace engine
