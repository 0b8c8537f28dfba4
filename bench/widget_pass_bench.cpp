// The widget pass: the list of what the UI shows this frame (the canvases drawn, modal ones hiding
// those below, each widget placed on a 1280x720 screen with its key cap), which the window lays out
// once a frame to draw it. Measured in the town, walking with the controls help shown and paused,
// beside the town's whole headless frame, to which the pass must add little. The window's frame of
// the town, widgets drawn, is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>

#include "bench/TownRun.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"

namespace {

// The town walking with the controls help shown (range 0), or paused (range 1).
bool prepare(bench::TownRun& run, benchmark::State& state) {
    if (!run.ok()) {
        state.SkipWithError("the town did not load");
        return false;
    }
    engine::World& world = run.engine().world();
    world.findObject("ControlsOverlay")->setActive(true);
    if (state.range(0) == 1) {
        run.engine().input().pressKey("escape");
        run.engine().runFrame(1.0f / 60.0f);
    }
    state.SetLabel(state.range(0) == 1 ? "paused" : "walking, help shown");
    return true;
}

void BM_TownWidgetPass(benchmark::State& state) {
    bench::TownRun run;
    if (!prepare(run, state)) return;
    const engine::UiLayout layout(1280, 720);
    std::size_t widgets = 0;
    for (auto _ : state) {
        const auto elements = layout.elements(run.engine().world());
        widgets = elements.size();
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_TownWidgetPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the town (logic, physics, the GUI pass; no drawing), for comparison.
void BM_TownFrame(benchmark::State& state) {
    bench::TownRun run;
    if (!prepare(run, state)) return;
    for (auto _ : state) run.engine().runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
