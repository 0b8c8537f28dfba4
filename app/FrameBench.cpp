/*
 * Drives the host frame by frame, adds up the engine's own timings once the warm-up is over, and
 * prints averages. The constructor sets the camera turning, step() advances one frame and finish()
 * reports. Call finish() as soon as step() has returned false, because it reads the clocks on
 * entry and divides by the number of frames requested.
 */
#include "app/FrameBench.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <ostream>

#include "app/GameHost.h"
#include "app/GameWindow.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;

// Seconds of processor time the process has taken, on all its threads.
double processorSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // User and system time are added, so time spent in the kernel counts too.
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}
}  // namespace

int FrameBench::run(GameHost& host, int frames, std::ostream& out) {
    FrameBench bench(host, frames);
    while (bench.step()) {
    }
    return bench.finish(out);
}

FrameBench::FrameBench(GameHost& host, int frames) : host_(host), frames_(frames) {
    // Half a unit of "Mouse X" turns the orbit camera by 1.5 degrees a frame.
    host.engine().input().setAxis("Mouse X", 0.5f);
}

bool FrameBench::step() {
    if (closed_ || done_ >= frames_) return false;
    engine::Engine& e = host_.engine();
    // done_ climbs from -60, so it is 0 just before the first measured frame. Both clocks start
    // there, leaving the warm-up out of the wall and processor times. For 100 frames, step() runs
    // 160 in all.
    if (done_ == 0) {
        start_ = Clock::now();
        processorAtStart_ = processorSeconds();
    }
    // The game advances by the fixed dt however long the frame really took, so a slow machine
    // simulates the same steps as a fast one.
    if (!host_.frame(host_.options().dt)) {
        closed_ = true;
        return false;
    }
    if (done_ >= 0) {
        const engine::FrameTimes& t = e.lastFrameTimes();
        physics_ += t.physics;
        render_ += t.render;
        engineTotal_ += t.total;
        // The scale is summed per frame because automatic resolution can change it during the run;
        // finish() prints the mean beside the setting.
        scale_ += e.render().drawnScale();
    }
    ++done_;
    return done_ < frames_;
}

int FrameBench::finish(std::ostream& out) {
    if (closed_) return 2;
    engine::Engine& e = host_.engine();
    const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
    const double processor = processorSeconds() - processorAtStart_;
    e.input().setAxis("Mouse X", 0);
    const double n = frames_ > 0 ? frames_ : 1;
    const auto ms = [&](double seconds) { return seconds / n * 1000.0; };
    const std::string where = host_.window() ? host_.window()->glDescription() : std::string("headless");
    out << fmt::format("bench: {} frames of {} at {}x{} ({})\n", frames_, e.scenes().activeSceneName(),
                       e.render().screenWidth(), e.render().screenHeight(), where);
    // Logic is what remains of the engine's total after physics and render, and window events are
    // the wall time outside the engine. With 10 ms of wall time, 9 in the engine, 2 in physics and
    // 5 in render, logic gets 2 and window events 1.
    out << fmt::format(
        "bench: {:.1f} fps, {:.3f} ms a frame: logic {:.3f} ms, physics {:.3f} ms, render {:.3f} ms, "
        "window events {:.3f} ms\n",
        wall > 0 ? n / wall : 0.0, ms(wall), ms(engineTotal_ - physics_ - render_), ms(physics_), ms(render_),
        ms(wall - engineTotal_));
    // The work a frame took on all threads: on a busy machine the frame rate follows the share of the
    // cores the run is given, this less so.
    out << fmt::format("bench: processor {:.3f} ms a frame on all threads\n", ms(processor));
    const engine::RenderSettings& settings = e.render().settings();
    out << fmt::format("bench: 3D scale {:.2f}{} (mean {:.2f}), shadows {}\n", settings.resolutionScale,
                       settings.autoResolution ? " automatic" : "", scale_ / n,
                       settings.shadows == engine::ShadowMode::Off    ? "off"
                       : settings.shadows == engine::ShadowMode::Blob ? "blob"
                                                                      : "map");
    return 0;
}

}  // namespace app
