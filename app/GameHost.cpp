#include "app/GameHost.h"

#include "game/ads/AdConfig.h"
#include "game/registry.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/AdsPlatform.h"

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
    engine::Engine& e = *engine_;
    e.services().provide(std::make_shared<game::AdConfig>(
        game::AdConfig::load(options_.assetsDir / "config" / "ads.json", e.log())));
    auto ads = std::make_shared<sdk::AdsPlatform>(
        e.log(), [&queue = e.mainThread()](std::function<void()> work) { queue.post(std::move(work)); },
        options_.scripted ? sdk::AdsConfig::scripted() : sdk::AdsConfig::play(options_.seed));
    e.services().provide(ads);
    // Everything the SDK thread raised is delivered before the frame's game code runs.
    e.addHook(engine::FrameStage::Begin, [platform = ads.get()] { platform->sync(); });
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
