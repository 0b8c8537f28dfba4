// The town's 3D frame at 1280x720 drawn on the CPU, as the window draws it where OpenGL is a
// software rasterizer: gathered by the caller, then set up and drawn by the caller alone (the work a
// frame takes), and with one or three drawing threads beside it (two or four cores).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/TownRun.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/cpu/CpuSceneRenderer.h"

namespace {

void BM_TownCpuFrame(benchmark::State& state) {
    bench::TownRun run;
    engine::RenderSystem& render = run.engine().render();
    const engine::Camera* camera = render.activeCamera();
    if (!run.ok() || !camera) {
        state.SkipWithError("the town did not load");
        return;
    }
    const glm::ivec2 size{1280, 720};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.x) * size.y);
    engine::CpuSceneRenderer renderer(static_cast<int>(state.range(0)));
    const engine::CameraView view(*camera, static_cast<float>(size.x) / static_cast<float>(size.y));
    for (auto _ : state) {
        renderer.drawScene(size, view, render.sceneItems(), engine::ShadowMode::Blob, {}, pixels.data(),
                           size.x);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["triangles"] = static_cast<double>(renderer.triangles());
}
BENCHMARK(BM_TownCpuFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
