// The render service's own work in the town at 1280x720: the draw list every frame collects (the
// window's per-frame cost before it draws), and a headless frame (what a capture costs without a
// window: the scene and the UI on the calling thread). The window's frame rate is measured by
// `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/draw/HeadlessFrame.h"
#include "bench/TownRun.h"
#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

namespace fs = std::filesystem;

namespace {

void BM_TownDrawList(benchmark::State& state) {
    bench::TownRun run;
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
    bench::TownRun run;
    if (!run.ok()) {
        state.SkipWithError("the town did not load");
        return;
    }
    engine::Engine& e = run.engine();
    e.render().setFrameDrawer([&e] { return std::make_unique<app::HeadlessFrame>(e.log()); });
    for (auto _ : state) {
        const engine::Image frame = e.render().headlessFrame();
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_TownHeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
