// The frame loop over many objects: what a frame costs for the objects that update, and that the
// objects without a per-frame update add nothing to it; and the town's headless frame, as shipped
// and with every object of it copied ten times over.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/runtime/Engine.h"
#include "game/ads/AdConfig.h"
#include "game/registry.h"
#include "sdk/ads/AdsPlatform.h"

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

// What a level holds once: its save system, ad service, wallet, player, camera, managers and HUD.
bool oneOfALevel(const std::string& name) {
    static const std::set<std::string> names = {
        "SaveSystem", "Ad", "Wallet", "Player", "MainCamera", "Managers", "Controls", "ShopCanvas", "Pause"};
    return names.count(name) > 0;
}

// The town headless, with `copies` copies of each of its objects beside the originals (of all of
// them, or only of the world's: pickups, counters, vehicles, buildings, portals), each copy
// shifted far along x so that no trigger volume overlaps another's. Copies keep their references
// to objects outside themselves (a copied pickup pays into the town's wallet).
void townFrame(benchmark::State& state, int copies, bool worldOnly) {
    std::string dir = (std::filesystem::temp_directory_path() / "ks-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        engine::EngineConfig config;
        config.assetsDir = std::filesystem::path(KS_SOURCE_DIR) / "assets";
        config.dataDir = dir;
        config.echoLog = false;
        engine::Engine e(config);
        game::registerTypes(e.types());
        e.services().provide(std::make_shared<game::AdConfig>(
            game::AdConfig::load(config.assetsDir / "config" / "ads.json", e.log())));
        e.services().provide(std::make_shared<sdk::AdsPlatform>(
            e.log(), [&queue = e.mainThread()](std::function<void()> work) { queue.post(std::move(work)); },
            sdk::AdsConfig::scripted()));
        if (!e.scenes().loadNow("City")) {
            state.SkipWithError("the town did not load");
            return;
        }
        std::vector<engine::SceneObject*> roots;
        for (const auto& o : e.world().objects()) {
            if (o->isAlive() && !o->parent()) roots.push_back(&*o);
        }
        for (int k = 1; k <= copies; ++k) {
            for (engine::SceneObject* o : roots) {
                if (!o->isAlive() || (worldOnly && oneOfALevel(o->name()))) continue;
                const glm::vec3 at = o->transform().position() + glm::vec3(2000.0f * k, 0, 0);
                e.world().instantiate(*o, at, o->transform().rotation());
            }
        }
        for (int i = 0; i < 30; ++i) e.runFrame(1.0f / 60.0f);  // start hooks, settled
        for (auto _ : state) e.runFrame(1.0f / 60.0f);
        state.counters["objects"] = static_cast<double>(e.world().objects().size());
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(townFrame, town, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, town_2x_objects, 1, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, town_5x_objects, 4, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, town_10x_objects, 9, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, town_10x_world_objects, 9, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
