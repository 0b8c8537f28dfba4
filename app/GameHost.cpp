#include "app/GameHost.h"

#include "game/registry.h"

namespace app {

GameHost::GameHost(RunOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() { shutdown(); }

void GameHost::makeEngine() {
    engine::EngineConfig config;
    config.assetsDir = options_.assetsDir;
    config.dataDir = options_.dataDir;
    config.headless = options_.headless;
    config.seed = options_.seed;
    config.echoLog = options_.echoLog;
    engine_ = std::make_unique<engine::Engine>(config);
    game::registerTypes(engine_->types());
}

bool GameHost::start(const std::string& scene) {
    shutdown();
    makeEngine();
    return engine_->scenes().loadNow(scene.empty() ? options_.firstScene : scene);
}

bool GameHost::restart(const std::string& scene) { return start(scene); }

void GameHost::shutdown() {
    if (!engine_) return;
    engine_->shutdown();
    engine_.reset();
}

}  // namespace app
