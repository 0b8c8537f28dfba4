// The frame-rate overlay: its label pass alone (a new style, the two numbers formatted, the label
// handed to the UI), and the town's headless frame with the overlay on and off. The window's frame
// rate of the town, overlay included, is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "bench/TownRun.h"
#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/hud/FPSdisplay.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

namespace fs = std::filesystem;

namespace {

// The town with its frame-rate overlay.
class OverlayTown : public bench::TownRun {
  public:
    OverlayTown() {
        if (!TownRun::ok()) return;
        auto overlays = engine().world().findAll<game::FPSdisplay>();
        if (!overlays.empty()) overlay_ = overlays.front();
    }
    bool ok() const { return TownRun::ok() && overlay_ != nullptr; }
    game::FPSdisplay& overlay() { return *overlay_; }

  private:
    game::FPSdisplay* overlay_ = nullptr;
};

void BM_OverlayLabelPass(benchmark::State& state) {
    OverlayTown run;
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
    OverlayTown run;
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
