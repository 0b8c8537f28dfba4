/*
 * Sets up the world with its services, advances it a frame at a time and ends the run in a fixed
 * order. The services are shared through the world's registry, while the engine keeps plain
 * pointers to those it drives itself. runFrame() takes input and pending loads first, then fixed
 * steps, updates, GUI and rendering, and leaves destruction near the end. Hooks let outside code
 * in at set stages of that path. The destructor calls shutdown(), which does its work once however
 * often it is called.
 */
#include "engine/runtime/Engine.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/audio/ClipSynth.h"
#include "engine/runtime/EngineTypes.h"

namespace engine {

// The seed is read from the member config_, since the parameter has been moved from; config_ must
// therefore be declared before random_.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    log_.setEcho(config_.echoLog);
    EngineTypes::registerAll(types_);
    world_ = std::make_unique<World>(log_, types_);
    // Services live in the world's registry, where every component reaches them the same way
    // (Component::service<T>()); they go after every object when the run ends.
    ServiceRegistry& services = world_->services();
    // Borrowed services remain owned by the engine; the registry only hands them out.
    services.provideBorrowed(log_);
    services.provideBorrowed(config_);
    input_ = &services.provide(std::make_shared<Input>());
    platform_ = &services.provide(std::make_shared<Platform>(log_));
    ui_ = &services.provide(std::make_shared<UiSystem>(log_));
    audio_ = &services.provide(std::make_shared<AudioSystem>());
    physics_ = &services.provide(std::make_shared<PhysicsSystem>(*world_));
    render_ = &services.provide(std::make_shared<RenderSystem>(*world_));
    // The clips made in code last as long headless as they sound in a window.
    for (std::string_view clip : ClipSynth::names())
        audio_->setClipLength(std::string(clip), ClipSynth::length(clip));
    scenes_ =
        std::make_unique<SceneManager>(*world_, config_.assetsDir / "scenes", config_.assetsDir / "prefabs");
    services.provideBorrowed(*scenes_);
    // The store stays the engine's, so that it is flushed after every object has gone.
    services.provideOnDemand<PrefsStore>(
        [this] { return std::shared_ptr<PrefsStore>(&prefs(), [](PrefsStore*) {}); });
}

Engine::~Engine() {
    shutdown();
}

// Opens the store at the first request, so a run without a data folder fails only if something
// asks for preferences.
PrefsStore& Engine::prefs() {
    if (!prefs_) {
        if (config_.dataDir.empty()) throw std::logic_error("the preference store needs a data folder");
        prefs_ = std::make_unique<PrefsStore>(config_.dataDir / "prefs.sqlite", log_);
    }
    return *prefs_;
}

void Engine::addHook(FrameStage stage, std::function<void()> hook) {
    // Hooks of one stage run in the order they were added.
    hooks_[static_cast<int>(stage)].push_back(std::move(hook));
}

void Engine::runHooks(FrameStage stage) {
    for (auto& hook : hooks_[static_cast<int>(stage)]) hook();
}

void Engine::runFrame(float realSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto frameStart = Clock::now();
    World& w = *world_;
    GameTime& t = w.time();
    input_->beginFrame(render_->screenWidth(), render_->screenHeight());
    runHooks(FrameStage::Begin);
    mainThread_.drain();
    scenes_->applyPendingLoads();
    // The time passed in becomes a number of fixed steps; at zero the loop below is skipped and
    // the frame still updates and renders.
    const int steps = t.beginFrame(realSeconds);
    // Start hooks of what was just loaded run before the first fixed step can touch it.
    w.runStarts();
    const auto physicsStart = Clock::now();
    for (int i = 0; i < steps; ++i) {
        // The flag spans both the physics step and its hooks, so code in either sees the time as
        // being in a fixed step.
        t.setInFixedStep(true);
        physics_->fixedStep();
        runHooks(FrameStage::FixedStep);
        t.setInFixedStep(false);
    }
    frameTimes_.physics = seconds(Clock::now() - physicsStart);
    // Run again so that objects made during the fixed steps get their start before the first
    // update.
    w.runStarts();
    ui_->queueKeyPresses(*input_);
    ui_->queueTouchPresses(*input_, w, render_->screenWidth(), render_->screenHeight());
    ui_->dispatchClicks();
    w.runUpdates();
    w.scheduler().runDue(t.timePrecise(), t.frameCount());
    w.runLateUpdates();
    ui_->beginGui();
    w.runGui();
    // The render time covers the Render hooks as well as present(), but not the GUI pass before
    // it.
    const auto renderStart = Clock::now();
    runHooks(FrameStage::Render);
    render_->present();
    frameTimes_.render = seconds(Clock::now() - renderStart);
    w.scheduler().runEndOfFrame(t.timePrecise(), t.frameCount());
    // Destruction waits until updates, GUI, rendering and end-of-frame work are done, so none of
    // those stages follows it within the frame.
    w.runDestroys();
    scenes_->advanceAsync();
    runHooks(FrameStage::End);
    frameTimes_.total = seconds(Clock::now() - frameStart);
}

void Engine::shutdown() {
    if (shutDown_) return;
    // Set before the hooks run, so a hook that calls shutdown() again returns at once.
    shutDown_ = true;
    for (auto& hook : shutdownHooks_) hook();
    world_->shutdown();
    // The flush comes after the world's shutdown so that values stored while objects go are still
    // written. A store that was never opened is skipped; if the flush fails, the pending count is
    // kept in unsaved_.
    if (prefs_ && !prefs_->flush()) {
        unsaved_ = prefs_->pendingCount();
        log_.error(fmt::format("prefs: quitting with {} value(s) not written to {}; they are lost", unsaved_,
                               prefs_->file().string()));
    }
}

}  // namespace engine
