// The frame-rate overlay: its label pass alone (a new style, the two numbers formatted, the label
// handed to the UI), and the town's headless frame with the overlay on and off. The window's frame
// rate of the town, overlay included, is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/hud/FPSdisplay.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

namespace fs = std::filesystem;

namespace {

class TownRun {
  public:
    TownRun() {
        char pattern[] = "/tmp/ks-overlay-bench-XXXXXX";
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
        auto overlays = e.world().findAll<game::FPSdisplay>();
        if (overlays.empty())
            ok_ = false;
        else
            overlay_ = overlays.front();
    }
    ~TownRun() {
        engine_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    engine::Engine& engine() { return *engine_; }
    game::FPSdisplay& overlay() { return *overlay_; }

  private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    game::FPSdisplay* overlay_ = nullptr;
    bool ok_ = false;
};

void BM_OverlayLabelPass(benchmark::State& state) {
    TownRun run;
    if (!run.ok()) {
        state.SkipWithError("the town or its overlay did not load");
        return;
    }
    engine::UiSystem& ui = run.engine().ui();
    for (auto _ : state) {
        ui.beginGui();
        run.overlay().onGUI();
        benchmark::DoNotOptimize(ui.labels().data());
    }
}
BENCHMARK(BM_OverlayLabelPass)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the town (logic, physics, the GUI pass; no drawing).
void BM_TownFrame(benchmark::State& state) {
    TownRun run;
    if (!run.ok()) {
        state.SkipWithError("the town or its overlay did not load");
        return;
    }
    const bool overlayOn = state.range(0) != 0;
    run.overlay().object().setActive(overlayOn);
    for (auto _ : state) run.engine().runFrame(1.0f / 60.0f);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(overlayOn ? "overlay on" : "overlay off");
}
BENCHMARK(BM_TownFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
