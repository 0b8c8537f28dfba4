// The render service's own work in the town at 1280x720: the draw list every frame collects (the
// window's per-frame cost before OpenGL), and a headless frame (what a capture costs without a
// window). The window's frame rate is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

namespace fs = std::filesystem;

namespace {

class TownRun {
  public:
    TownRun() {
        char pattern[] = "/tmp/ks-render-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        engine::EngineConfig config;
        config.assetsDir = fs::path(__FILE__).parent_path().parent_path() / "assets";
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
        ok_ = e.scenes().loadNow("City");
        for (int i = 0; i < 30; ++i) e.runFrame(1.0f / 60.0f);
    }
    ~TownRun() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }

  private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
};

void BM_TownDrawList(benchmark::State& state) {
    TownRun run;
    if (!run.ok()) {
        state.SkipWithError("the town did not load");
        return;
    }
    std::size_t items = 0;
    for (auto _ : state) {
        const auto list = run.engine().render().drawItems();
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["shapes"] = static_cast<double>(items);
}
BENCHMARK(BM_TownDrawList);

void BM_TownHeadlessFrame(benchmark::State& state) {
    TownRun run;
    if (!run.ok()) {
        state.SkipWithError("the town did not load");
        return;
    }
    for (auto _ : state) {
        const engine::Image frame = run.engine().render().headlessFrame();
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_TownHeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
