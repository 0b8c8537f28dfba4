// One fixed physics step of a run with 1, 10 and 40 driving vehicles: the raycast vehicles'
// wheels, chassis and wall sweeps, then the physics world's own step with their colliders and
// boarding volumes moved. The cars drive in circles on a flat ground with a town's worth of
// static walls about; every car is kept driving (none rests).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/VehicleBody.h"
#include "engine/runtime/Engine.h"

namespace {

std::string carEntry(int i, float x, float z) {
    return R"(,
      { "name": "Car)" +
           std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "size": [2, 1.1, 4], "center": [0, 0.95, 0] },
          { "type": "VehicleBody", "wheels": [[-0.8, 0.58, 1.3], [0.8, 0.58, 1.3], [-0.8, 0.58, -1.3], [0.8, 0.58, -1.3]] } ],
        "children": [ { "name": "Boarding", "tag": "HandleTrigger", "components": [
          { "type": "Collider", "isTrigger": true, "size": [4, 2.4, 6], "center": [0, 1.3, 0] } ] } ] })";
}

std::string scene(int cars) {
    std::string s = R"({ "objects": [
      { "name": "Ground", "position": [0, -0.5, 0], "components": [
          { "type": "Collider", "size": [600, 1, 600] } ] })";
    // Buildings on a grid between the cars' circles.
    int n = 0;
    for (int gx = -5; gx <= 5; ++gx) {
        for (int gz = -5; gz <= 5; ++gz) {
            s += R"(,
      { "name": "Block)" +
                 std::to_string(n++) + R"(", "position": [)" + std::to_string(gx * 50 + 25) + ", 5, " +
                 std::to_string(gz * 50 + 25) + R"(], "components": [
          { "type": "Collider", "size": [10, 10, 10] } ] })";
        }
    }
    for (int i = 0; i < cars; ++i)
        s += carEntry(i, static_cast<float>((i % 8) * 50 - 175), static_cast<float>((i / 8) * 50 - 125));
    return s + "] }";
}

void BM_PhysicsStepWithDrivingVehicles(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("vehicle_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Cars.json") << scene(cars);
    {
        engine::EngineConfig config;
        config.assetsDir = dir;
        config.echoLog = false;
        engine::Engine run(config);
        if (!run.scenes().loadNow("Cars")) {
            state.SkipWithError("the scene did not load");
            return;
        }
        std::vector<engine::VehicleBody*> bodies = run.world().findAll<engine::VehicleBody>();
        auto drive = [&] {
            for (engine::VehicleBody* b : bodies) b->setControls(0.6f, 0.35f, 0.0f);
            run.physics().fixedStep();
        };
        // Settled on their wheels and going round before the measurement.
        for (int i = 0; i < 150; ++i) drive();
        for (auto _ : state) drive();
        state.counters["vehicles"] = static_cast<double>(bodies.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PhysicsStepWithDrivingVehicles)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
