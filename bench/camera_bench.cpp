// The orbit camera's late update on its own: a moving target, the mouse axes, and the line-of-sight
// ray among scenery boxes, once with the view blocked and once clear. Reports time per frame and
// the heap allocations a frame makes (global operator new and the physics library's own allocator
// are counted in this program; expected 0).

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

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
    explicit CameraLevel(bool blocked) {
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
        if (blocked) box(w, {0, 2, -2.2f});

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

void cameraLateUpdate(benchmark::State& state, bool blocked) {
    CameraLevel level(blocked);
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
    cameraLateUpdate(state, true);
}
void BM_CameraLateUpdateClearView(benchmark::State& state) {
    cameraLateUpdate(state, false);
}

}  // namespace

BENCHMARK(BM_CameraLateUpdateBlockedView);
BENCHMARK(BM_CameraLateUpdateClearView);

BENCHMARK_MAIN();
