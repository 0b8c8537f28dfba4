#include "engine/runtime/Engine.h"

#include "engine/runtime/EngineTypes.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    log_.setEcho(config_.echoLog);
    EngineTypes::registerAll(types_);
    world_ = std::make_unique<World>(log_, types_);
    world_->setEngine(this);
    // Services live in the world's registry so that engine components reach them without the
    // runtime; they go after every object when the run ends.
    input_ = &world_->services().provide(std::make_shared<Input>());
    platform_ = &world_->services().provide(std::make_shared<Platform>());
    ui_ = &world_->services().provide(std::make_shared<UiSystem>(log_));
    audio_ = &world_->services().provide(std::make_shared<AudioSystem>());
    physics_ = &world_->services().provide(std::make_shared<PhysicsSystem>(*world_));
    scenes_ = std::make_unique<SceneManager>(*world_, config_.assetsDir / "scenes", config_.assetsDir / "prefabs");
}

Engine::~Engine() { shutdown(); }

PrefsStore& Engine::prefs() {
    if (!prefs_) {
        if (config_.dataDir.empty()) throw std::logic_error("the preference store needs a data folder");
        prefs_ = std::make_unique<PrefsStore>(config_.dataDir / "prefs.sqlite", log_);
    }
    return *prefs_;
}

void Engine::addHook(FrameStage stage, std::function<void()> hook) {
    hooks_[static_cast<int>(stage)].push_back(std::move(hook));
}

void Engine::runHooks(FrameStage stage) {
    for (auto& hook : hooks_[static_cast<int>(stage)]) hook();
}

void Engine::runFrame(float realSeconds) {
    World& w = *world_;
    GameTime& t = w.time();
    input_->beginFrame();
    runHooks(FrameStage::Begin);
    mainThread_.drain();
    scenes_->applyPendingLoads();
    const int steps = t.beginFrame(realSeconds);
    // Start hooks of what was just loaded run before the first fixed step can touch it.
    w.runStarts();
    for (int i = 0; i < steps; ++i) {
        t.setInFixedStep(true);
        physics_->fixedStep();
        runHooks(FrameStage::FixedStep);
        t.setInFixedStep(false);
    }
    w.runStarts();
    ui_->dispatchClicks();
    w.runUpdates();
    w.scheduler().runDue(t.timePrecise(), t.frameCount());
    w.runLateUpdates();
    ui_->beginGui();
    w.runGui();
    runHooks(FrameStage::Render);
    w.scheduler().runEndOfFrame(t.timePrecise(), t.frameCount());
    w.runDestroys();
    scenes_->advanceAsync();
    runHooks(FrameStage::End);
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& hook : shutdownHooks_) hook();
    world_->shutdown();
    if (prefs_) prefs_->flush();
}

}  // namespace engine
