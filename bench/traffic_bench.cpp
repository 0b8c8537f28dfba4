// The town's frame (logic and physics on one core) with its traffic at the scene's limits and at
// multiples of them, to show how the cost grows with the number of cars and people.

#include <benchmark/benchmark.h>

#include "bench/TownRun.h"
#include "engine/core/Transform.h"
#include "packages/traffic/AIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The scene's own limits, which the multiples scale.
constexpr int kCars = 40;
constexpr int kPeople = 60;

// Fills the town until the counts stand at the limits (or it holds no more), then times frames.
void timeFrames(benchmark::State& state, bench::TownRun& town, int cars, int people) {
    engine::Engine& e = town.engine();
    packages::AIManager* manager = packages::AIManager::instance.get();
    for (int i = 0; i < 600 && (manager->vehicleCount < cars || manager->personCount < people); ++i)
        e.runFrame(kFrame);
    for (auto _ : state) e.runFrame(kFrame);
    state.counters["cars"] = manager->vehicleCount;
    state.counters["people"] = manager->personCount;
}

// The town as shipped: the player at the start, the scene's own limits and radii.
void BM_TownAsShipped(benchmark::State& state) {
    bench::TownRun town;
    packages::AIManager* manager = packages::AIManager::instance.get();
    if (!town.ok() || !manager || !manager->player) {
        state.SkipWithError("the town did not load with its traffic");
        return;
    }
    timeFrames(state, town, manager->maxVehicles, manager->maxPeople);
}
BENCHMARK(BM_TownAsShipped)->Unit(benchmark::kMillisecond);

// The whole town in reach (the player in its middle, radii past its edges), at N times the limits.
void BM_TownTraffic(benchmark::State& state) {
    bench::TownRun town;
    packages::AIManager* manager = packages::AIManager::instance.get();
    if (!town.ok() || !manager || !manager->player) {
        state.SkipWithError("the town did not load with its traffic");
        return;
    }
    const int times = static_cast<int>(state.range(0));
    manager->maxVehicles = kCars * times;
    manager->maxPeople = kPeople * times;
    manager->spawnRadius = 300;
    manager->despawnRadius = 320;
    manager->spawnPerFrame = 50;
    manager->player->transform().setPosition({530, 20, 285});
    timeFrames(state, town, manager->maxVehicles, manager->maxPeople);
}
BENCHMARK(BM_TownTraffic)->Arg(0)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
