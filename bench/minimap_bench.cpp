// The town's maps, frame by frame at 60 frames a second, with the player standing, walking, or
// walking while the view turns (as in `kestrune2 --bench-frames`, where all the minimap shows moves):
// - the work of one of the minimap's pictures (marks found, ground culled and turned, icons,
//   labels), for the minimap and the full map;
// - the window's UI of the town with the minimap shown and hidden: the minimap's late update, then
//   ImGui's draw lists made and drawn into the UI's pictures as the CPU frame does (two pictures
//   taken in turn, each drawn afresh where it differs from what it held), and counted per frame.
// The window's frame rate of the town, map included, is measured by `kestrune2 --bench-frames`.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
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
        // The orbit camera is left out: the view is turned by hand.
        if (auto cameras = world.findAll<game::OrbitCameraBase>(); !cameras.empty()) {
            cameras.front()->setEnabled(false);
            camera_ = &cameras.front()->object();
        }
        player_ = world.findObject("Player");
    }
    bool ok() const { return TownRun::ok() && map_ && camera_ && player_; }
    game::Minimap& map() { return *map_; }

    // How the player moves between two frames: standing, walking along the street in front of the
    // home (6 units a second), or walking while the view turns by 1.5 degrees a frame. The camera is
    // turned by hand, so that only the map's own work is timed.
    enum Motion { kStand, kWalk, kTurn };
    void step(int motion) {
        if (motion == kStand) return;
        step_ = (step_ + 1) % 400;
        player_->transform().setPosition({330.0f + 0.1f * static_cast<float>(step_), 20, 180});
        if (motion == kTurn) {
            const float yaw = glm::radians(1.5f * static_cast<float>(step_));
            camera_->transform().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    }

  private:
    game::Minimap* map_ = nullptr;
    engine::SceneObject* camera_ = nullptr;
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
    const int motion = static_cast<int>(state.range(1));
    run.map().repaintEvery = 0;  // a picture each time
    for (auto _ : state) {
        run.step(motion);
        run.map().lateUpdate();
    }
    const char* moves[] = {"standing", "walking", "walking and turning"};
    state.SetLabel(std::string(full ? "full map, " : "minimap, ") + moves[motion]);
}
BENCHMARK(BM_MinimapLateUpdate)->ArgsProduct({{0, 1}, {0, 2}})->Unit(benchmark::kMicrosecond);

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
    engine::UiPicture pictures[2];
    int latest = 0;
    double redraws = 0, pixels = 0;
    for (auto _ : state) {
        e.world().time().beginFrame(1.0f / 60.0f);
        run.step(motion);
        if (shown) run.map().lateUpdate();
        ui.beginFrame({1280, 720}, 1.0f / 60.0f, nullptr);
        ui.drawLabels(e.ui(), true);
        ui.drawWidgets(e.world(), e.ui(), true);
        ui.drawLabels(e.ui(), false);
        ui.endFrame();
        latest = 1 - latest;
        engine::UiPicture& picture = pictures[latest];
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
