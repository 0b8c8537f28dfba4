// The frame loop over many objects: what a frame costs for the objects that update, and that the
// objects without a per-frame update add nothing to it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"

namespace {

// A trivial per-frame update that touches a field.
class Ticker : public engine::Component {
  public:
    void update() override { ++ticks; }
    long ticks = 0;
};

// A behaviour without any per-frame hook.
class Idle : public engine::Component {
  public:
    int value = 0;
};

// Runs frames over `updating` ticking objects spread among `idle` idle ones (every n-th object
// ticks, so both kinds sit side by side in memory as in a real scene).
void frameLoop(benchmark::State& state, int idle, int updating) {
    std::string dir = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(dir) / "scenes");
    {
        engine::EngineConfig config;
        config.assetsDir = dir;
        config.echoLog = false;
        engine::Engine e(config);
        const int total = idle + updating;
        const int every = updating > 0 ? total / updating : total + 1;
        for (int i = 0; i < total; ++i) {
            engine::SceneObject& o = e.world().createObject("Object" + std::to_string(i));
            if (updating > 0 && i % every == 0) {
                o.addComponent<Ticker>();
            } else {
                o.addComponent<Idle>();
            }
        }
        e.runFrame(1.0f / 60.0f);  // the start hooks
        for (auto _ : state) e.runFrame(1.0f / 60.0f);
        state.counters["objects"] = total;
        state.counters["updating"] = static_cast<double>(e.world().findAll<Ticker>().size());
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(frameLoop, 10000_objects_1000_updating, 9000, 1000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(frameLoop, 1000_updating_only, 0, 1000)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(frameLoop, 10000_idle_only, 10000, 0)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
