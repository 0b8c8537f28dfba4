// How long the scene loader takes to refuse each damaged scene file of the loader's tests (numbers
// out of range, templates that include themselves, nesting thousands deep, templates that expand
// to billions of objects): each must go in about the time its text takes to read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneFileError.h"
#include "tests/engine/scene/DamagedScenes.h"
#include "tests/support/FieldKinds.h"
#include "tests/support/Probe.h"

namespace {

namespace fs = std::filesystem;

void refuse(benchmark::State& state, const std::string& text) {
    std::string dir = (fs::temp_directory_path() / "ks-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    fs::create_directories(fs::path(dir) / "scenes");
    {
        engine::EngineConfig config;
        config.assetsDir = dir;
        config.echoLog = false;
        engine::Engine e(config);
        e.types().add<tests::Probe>("Probe");
        e.types().add<tests::FieldKinds>("FieldKinds");
        const fs::path file = fs::path(dir) / "scenes" / "Input.json";
        std::ofstream(file, std::ios::binary) << text;
        for (auto _ : state) {
            engine::Scene& scene = e.world().addScene("Input");
            try {
                auto made = engine::SceneLoader(e.world()).build(file, scene);
                state.SkipWithError("the file was not refused");
                e.world().discardUnbuilt(made);
            } catch (const engine::SceneFileError&) {
            }
            e.world().removeScene(scene);
        }
        state.counters["bytes"] = static_cast<double>(text.size());
    }
    fs::remove_all(dir);
}

const bool registered = [] {
    for (const auto& c : tests::damagedScenes()) {
        const std::string text = tests::damagedSceneText(c.objects);
        benchmark::RegisterBenchmark(("refuse/" + c.name).c_str(), [text](benchmark::State& s) {
            refuse(s, text);
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
BENCHMARK_MAIN();
