#pragma once
// The shipped town, loaded headless with the game's types and ad stand-ins in a data folder of its
// own, and run for half a second so that every start hook and the first fixed steps are behind it.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

namespace bench {

class TownRun {
  public:
    explicit TownRun(const char* scene = "City") {
        char pattern[] = "/tmp/ks-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        engine::EngineConfig config;
        config.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        config.dataDir = dir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        game::registerTypes(engine_->types());
        engine::Engine& e = *engine_;
        e.services().provide(std::make_shared<game::AdConfig>(
            game::AdConfig::load(config.assetsDir / "config" / "ads.json", e.log())));
        e.services().provide(std::make_shared<sdk::AdsPlatform>(
            e.log(), [&queue = e.mainThread()](std::function<void()> work) { queue.post(std::move(work)); },
            sdk::AdsConfig::scripted()));
        ok_ = e.scenes().loadNow(scene);
        for (int i = 0; i < 30; ++i) e.runFrame(1.0f / 60.0f);
    }
    ~TownRun() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TownRun(const TownRun&) = delete;
    TownRun& operator=(const TownRun&) = delete;

    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
};

}  // namespace bench
