/*
 * Measures how fast the host can run frames: it warms up, sums the engine's own timings over the
 * measured frames, and sets them against wall-clock time to print averages. The host must already
 * be started, since the engine is used at once.
 */
#include "app/FrameBench.h"

#include <fmt/format.h>
#include <chrono>
#include <ostream>

#include "app/GameHost.h"
#include "app/GameWindow.h"

namespace app {

int FrameBench::run(GameHost& host, int frames, std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    engine::Engine& e = host.engine();
    const float dt = host.options().dt;
    // Half a unit of "Mouse X" turns the orbit camera by 1.5 degrees a frame.
    e.input().setAxis("Mouse X", 0.5f);
    // Warm-up frames run before the clock starts, so the cost of the first frames stays out of the
    // averages.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (!host.frame(dt)) return 2;
    }
    double physics = 0, render = 0, engineTotal = 0, scale = 0;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        // A closed window ends the benchmark with no report.
        if (!host.frame(dt)) return 2;
        const engine::FrameTimes& t = e.lastFrameTimes();
        physics += t.physics;
        render += t.render;
        engineTotal += t.total;
        scale += e.render().drawnScale();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    e.input().setAxis("Mouse X", 0);
    const double n = frames > 0 ? frames : 1;
    // Turns a sum of seconds into mean milliseconds: 2 s over 120 frames gives 16.667.
    const auto ms = [&](double seconds) { return seconds / n * 1000.0; };
    const std::string where = host.window() ? host.window()->glDescription() : std::string("headless");
    out << fmt::format("bench: {} frames of {} at {}x{} ({})\n", frames, e.scenes().activeSceneName(),
                       e.render().screenWidth(), e.render().screenHeight(), where);
    // Logic is what remains of the engine's total after physics and render; window events are the
    // wall time spent outside the engine's total.
    out << fmt::format(
        "bench: {:.1f} fps, {:.3f} ms a frame: logic {:.3f} ms, physics {:.3f} ms, render {:.3f} ms, "
        "window events {:.3f} ms\n",
        wall > 0 ? n / wall : 0.0, ms(wall), ms(engineTotal - physics - render), ms(physics), ms(render),
        ms(wall - engineTotal));
    const engine::RenderSettings& settings = e.render().settings();
    out << fmt::format("bench: 3D scale {:.2f}{} (mean {:.2f}), shadows {}\n", settings.resolutionScale,
                       settings.autoResolution ? " automatic" : "", scale / n,
                       settings.shadows == engine::ShadowMode::Off    ? "off"
                       : settings.shadows == engine::ShadowMode::Blob ? "blob"
                                                                      : "map");
    return 0;
}

}  // namespace app
