// The orbit camera's late update on its own: a moving target, the mouse axes, the line-of-sight
// ray and the sweep that keeps the camera out of walls, among scenery boxes: with the view clear,
// blocked, and hemmed in by posts all round the target (no side to turn to). Then the shipped town: its whole
// headless frame, and the camera's late update in it, each with the sweep as shipped and with it off (its
// mask emptied), walking in the open and with a building right behind the camera: the sweep's share of the
// town's frame. Reports time per frame and the heap allocations a frame makes (global operator new and the
// physics library's own allocator are counted in this program; expected 0).

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "bench/TownRun.h"
#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/registry.h"
#include "game/view/OrbitCamera.h"
#include "packages/traffic/ControlManager.h"

namespace {
std::atomic<std::uint64_t> allocations{0};

void* countedAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// Bullet allocates through its own functions, not operator new; they are routed through the
// counter before anything of Bullet exists, and stay so for the whole program.
void* countedBulletAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void bulletFree(void* p) {
    std::free(p);
}
const bool bulletCounted = (btAlignedAllocSetCustom(countedBulletAlloc, bulletFree), true);
}  // namespace

void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kSceneryLayer = 8;

// A small level built in code: the control manager, a moving target, a ring of scenery boxes and
// the camera; a second of frames runs so that the camera has started and settled.
class CameraLevel {
  public:
    enum class View { Clear, Blocked, HemmedIn };
    explicit CameraLevel(View view) {
        char pattern[] = "/tmp/ks-camera-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        engine::EngineConfig config;
        config.assetsDir = dir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        game::registerTypes(engine_->types());
        engine::World& w = engine_->world();

        w.createObject("Managers").addComponent<packages::ControlManager>().controlMode =
            packages::ControlManager::kMouse;
        for (int i = 0; i < 32; ++i) {
            const float a = glm::radians(i * 360.0f / 32);
            box(w, {20 * std::sin(a), 2, 20 * std::cos(a)});
        }
        // Right behind the camera's start view, so the ray hits it every frame.
        if (view == View::Blocked) box(w, {0, 2, -2.2f});
        // Posts round the target, close enough to hold the camera at every yaw.
        for (int i = 0; view == View::HemmedIn && i < 12; ++i) {
            const float a = glm::radians(i * 30.0f);
            box(w, {0.9f * std::sin(a), 2, 0.9f * std::cos(a)});
        }

        engine::SceneObject& target = w.createObject("Player");
        auto& body = target.addComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.setVelocity({3, 0, 0});

        engine::SceneObject& camera = w.createObject("MainCamera");
        camera.transform().setRotation(engine::Euler::toQuat({10, 0, 0}));
        camera.addComponent<engine::Camera>();
        camera_ = &camera.addComponent<game::PlayerCamera2>();
        camera_->target = &target;
        camera_->lineOfSightMask.bits = 1u << kSceneryLayer;
        camera_->targetOffset = {0.3f, 1.5f, 0};
        // Read every frame but held at rest, so the view keeps facing the blocking box.
        engine_->input().setAxis("Mouse X", 0.0f);
        for (int i = 0; i < 60; ++i) engine_->runFrame(1.0f / 60);
    }
    ~CameraLevel() {
        engine_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    CameraLevel(const CameraLevel&) = delete;
    CameraLevel& operator=(const CameraLevel&) = delete;

    game::PlayerCamera2* camera() { return camera_; }

  private:
    static void box(engine::World& w, glm::vec3 at) {
        engine::SceneObject& o = w.createObject("Scenery");
        o.setLayer(kSceneryLayer);
        o.transform().setPosition(at);
        o.transform().setLocalScale({1, 4, 1});
        o.addComponent<engine::Collider>();
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    game::PlayerCamera2* camera_ = nullptr;
};

void cameraLateUpdate(benchmark::State& state, CameraLevel::View view) {
    CameraLevel level(view);
    benchmark::DoNotOptimize(bulletCounted);
    game::PlayerCamera2* cam = level.camera();
    if (!cam) {
        state.SkipWithError("the level could not be made");
        return;
    }
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        cam->lateUpdate();
        benchmark::DoNotOptimize(cam->distance);
    }
    const std::uint64_t after = allocations.load();
    // How far behind the target the camera stands: short of the full arm when the view is blocked.
    state.counters["camera_z"] = cam->transform().position().z;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}

void BM_CameraLateUpdateBlockedView(benchmark::State& state) {
    cameraLateUpdate(state, CameraLevel::View::Blocked);
}
void BM_CameraLateUpdateClearView(benchmark::State& state) {
    cameraLateUpdate(state, CameraLevel::View::Clear);
}
void BM_CameraLateUpdateHemmedIn(benchmark::State& state) {
    cameraLateUpdate(state, CameraLevel::View::HemmedIn);
}

// The shipped town, the player standing on the street in the open or with their back to a building
// (Building1's east face 1.5 behind the camera's pivot, so the sweep holds the camera in every frame).
class TownCamera {
  public:
    TownCamera(bool sweep, bool wallBehind) {
        if (!town_.ok()) return;
        engine::World& w = town_.engine().world();
        engine::SceneObject* player = w.findObject("Player");
        engine::SceneObject* camera = w.findObject("MainCamera");
        cam_ = camera ? camera->getComponent<game::PlayerCamera>() : nullptr;
        if (!player || !cam_) return;
        if (wallBehind) {
            player->transform().setPosition({302.5f, 20, 145});
            cam_->x = 90;  // looking east, away from the building
        }
        if (!sweep) cam_->sweepMask = {};
        for (int i = 0; i < 120; ++i) town_.engine().runFrame(1.0f / 60);
    }
    game::PlayerCamera* camera() { return cam_; }
    engine::Engine& engine() { return town_.engine(); }

  private:
    bench::TownRun town_;
    game::PlayerCamera* cam_ = nullptr;
};

void townFrame(benchmark::State& state, bool sweep, bool wallBehind) {
    TownCamera town(sweep, wallBehind);
    if (!town.camera()) {
        state.SkipWithError("the town did not load");
        return;
    }
    for (auto _ : state) town.engine().runFrame(1.0f / 60);
}

void townCameraLateUpdate(benchmark::State& state, bool sweep, bool wallBehind) {
    TownCamera town(sweep, wallBehind);
    game::PlayerCamera* cam = town.camera();
    if (!cam) {
        state.SkipWithError("the town did not load");
        return;
    }
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        cam->lateUpdate();
        benchmark::DoNotOptimize(cam->distance);
    }
    const std::uint64_t after = allocations.load();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_CameraLateUpdateBlockedView);
BENCHMARK(BM_CameraLateUpdateClearView);
BENCHMARK(BM_CameraLateUpdateHemmedIn);
BENCHMARK_CAPTURE(townFrame, open_sweep, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, open_no_sweep, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, wall_behind_sweep, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townFrame, wall_behind_no_sweep, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(townCameraLateUpdate, open_sweep, true, false);
BENCHMARK_CAPTURE(townCameraLateUpdate, open_no_sweep, false, false);
BENCHMARK_CAPTURE(townCameraLateUpdate, wall_behind_sweep, true, true);
BENCHMARK_CAPTURE(townCameraLateUpdate, wall_behind_no_sweep, false, true);

BENCHMARK_MAIN();
