// The town's maps, frame by frame, with the player standing, walking, or walking while the view
// turns (as in `kestrune2 --bench-frames`, where all the minimap shows moves every frame):
// - the minimap's own work (the late update: marks found, ground culled and turned, icons,
//   labels), for the minimap and the full map;
// - the window's UI of the town with the minimap shown and hidden: ImGui's draw lists made and
//   drawn into the UI's picture, as both window renderers lay it over the scene, afresh only where
//   the picture changed.
// The window's frame rate of the town, map included, is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <glm/vec3.hpp>
#include <string>

#include "bench/TownRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "engine/ui/imgui/UiPicture.h"
#include "game/hud/Minimap.h"
#include "game/view/OrbitCamera.h"

namespace {

// The town with its map, the view and the player moved by hand between the map's frames.
class MapTown : public bench::TownRun {
  public:
    MapTown() {
        if (!TownRun::ok()) return;
        engine::World& world = engine().world();
        if (auto maps = world.findAll<game::Minimap>(); !maps.empty()) map_ = maps.front();
        if (auto cameras = world.findAll<game::OrbitCameraBase>(); !cameras.empty())
            camera_ = cameras.front();
        player_ = world.findObject("Player");
    }
    bool ok() const { return TownRun::ok() && map_ && camera_ && player_; }
    game::Minimap& map() { return *map_; }

    // How the player moves between two frames: standing, walking along the street in front of the
    // home (6 units a second, where nothing stands in the camera's way), or walking while the view
    // turns by 1.5 degrees a frame.
    enum Motion { kStand, kWalk, kTurn };
    void step(int motion) {
        if (motion == kStand) return;
        step_ = (step_ + 1) % 400;
        player_->transform().setPosition({330.0f + 0.1f * static_cast<float>(step_), 20, 180});
        if (motion == kTurn) camera_->x = camera_->xSmooth = 1.5f * static_cast<float>(step_);
        camera_->lateUpdate();
    }

  private:
    game::Minimap* map_ = nullptr;
    game::OrbitCameraBase* camera_ = nullptr;
    engine::SceneObject* player_ = nullptr;
    int step_ = 0;
};

void BM_MinimapLateUpdate(benchmark::State& state) {
    MapTown run;
    if (!run.ok()) {
        state.SkipWithError("the town or its map did not load");
        return;
    }
    const bool full = state.range(0) != 0;
    if (full) {
        run.engine().input().pressKey("m");
        run.engine().runFrame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        run.step(MapTown::kTurn);
        run.map().lateUpdate();
    }
    state.SetLabel(full ? "full map" : "minimap");
}
BENCHMARK(BM_MinimapLateUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TownUi(benchmark::State& state) {
    MapTown run;
    if (!run.ok()) {
        state.SkipWithError("the town or its map did not load");
        return;
    }
    const bool shown = state.range(0) != 0;
    const int motion = static_cast<int>(state.range(1));
    engine::Engine& e = run.engine();
    e.render().setScreenSize(1280, 720);
    run.map().setEnabled(shown);
    e.world().findObject("MinimapCanvas")->setActive(shown);
    engine::ImGuiUi ui(e.log());
    engine::UiPicture picture;
    double redraws = 0, pixels = 0;
    for (auto _ : state) {
        run.step(motion);
        if (shown) run.map().lateUpdate();
        ui.beginFrame({1280, 720}, 1.0f / 60.0f, nullptr);
        ui.drawLabels(e.ui(), true);
        ui.drawWidgets(e.world(), e.ui(), true);
        ui.drawLabels(e.ui(), false);
        ui.endFrame();
        if (picture.update(*ui.drawData(), {1280, 720})) ++redraws;
        pixels += static_cast<double>(picture.redrawnPixels());
        benchmark::DoNotOptimize(picture.picture().data());
    }
    // Per frame: the UI's triangles, how often any of it is drawn afresh and how many pixels.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["triangles"] = ui.drawData()->TotalIdxCount / 3;
    state.counters["redrawn"] = redraws / frames;
    state.counters["pixels"] = pixels / frames;
    const char* moves[] = {"standing", "walking", "walking and turning"};
    state.SetLabel(std::string(shown ? "minimap shown, " : "minimap hidden, ") + moves[motion]);
}
BENCHMARK(BM_TownUi)->ArgsProduct({{1, 0}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
