// What the fall guards cost the town's frame: the shipped town headless, its movers' guards on (as
// shipped) or off. Run the two interleaved (--benchmark_enable_random_interleaving) and compare
// medians.

#include <benchmark/benchmark.h>

#include "bench/TownRun.h"
#include "engine/core/World.h"
#include "engine/physics/FallGuard.h"

namespace {

void townFrame(benchmark::State& state, bool guarded) {
    bench::TownRun town;
    if (!town.ok()) {
        state.SkipWithError("the town did not load");
        return;
    }
    engine::Engine& e = town.engine();
    const auto guards = e.world().findAll<engine::FallGuard>();
    for (engine::FallGuard* g : guards) g->setEnabled(guarded);
    for (auto _ : state) e.runFrame(1.0f / 60.0f);
    state.counters["guards"] = static_cast<double>(guards.size());
}

}  // namespace

BENCHMARK_CAPTURE(townFrame, guarded, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, unguarded, false)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
