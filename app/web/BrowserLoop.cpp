#include "app/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <iostream>
#include <string>

#include "app/FrameBench.h"
#include "app/GameHost.h"
#include "app/web/BrowserPage.h"
#include "engine/runtime/Engine.h"

namespace app {

namespace {
// Quitting in the page returns here: a page cannot close its own tab.
constexpr const char* kMenuScene = "ToMenu";
}  // namespace

void BrowserLoop::play(GameHost& host) {
    // Lives as long as the page.
    auto* loop = new BrowserLoop(host);
    emscripten_set_visibilitychange_callback(
        loop, false, [](int type, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
            if (e->hidden) static_cast<BrowserLoop*>(self)->pause();
            (void)type;
            return false;
        });
    // Each frame when the browser draws; throws to unwind this stack, which the loop does not need.
    emscripten_set_main_loop_arg(&BrowserLoop::onFrame, loop, 0, true);
    __builtin_unreachable();
}

void BrowserLoop::bench(GameHost& host, int frames) {
    auto* loop = new BrowserLoop(host);
    loop->bench_ = new FrameBench(host, frames);
    emscripten_set_main_loop_arg(&BrowserLoop::onFrame, loop, 0, true);
    __builtin_unreachable();
}

BrowserLoop::BrowserLoop(GameHost& host) : host_(host), lastMs_(emscripten_get_now()) {}

void BrowserLoop::onFrame(void* self) {
    static_cast<BrowserLoop*>(self)->frame();
}

void BrowserLoop::frame() {
    if (bench_) {
        if (bench_->step()) return;
        emscripten_cancel_main_loop();
        const int code = bench_->finish(std::cout);
        host_.shutdown();
        BrowserPage::finished(code);
        return;
    }
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - lastMs_) / 1000.0);
    lastMs_ = now;
    try {
        if (!host_.running()) host_.start(kMenuScene);
        host_.frame(dt);
        downloadCaptures();
        if (host_.engine().platform().quitRequested()) {
            downloaded_ = 0;
            host_.restart(kMenuScene);
        }
    } catch (const std::exception& e) {
        emscripten_log(EM_LOG_ERROR, "kestrune2: %s", e.what());
    }
}

void BrowserLoop::pause() {
    if (!host_.running()) return;
    engine::Engine& e = host_.engine();
    // Already still (paused, lost): Escape would resume it.
    if (e.time().timeScale() == 0) return;
    e.input().pressKey("escape");
    // Now, while the tab is hidden and the browser calls no frames: no time passes in it.
    try {
        host_.frame(0.0f);
        downloadCaptures();
    } catch (const std::exception& ex) {
        emscripten_log(EM_LOG_ERROR, "kestrune2: %s", ex.what());
    }
}

void BrowserLoop::downloadCaptures() {
    const auto& captured = host_.engine().render().captured();
    for (; downloaded_ < captured.size(); ++downloaded_) BrowserPage::download(captured[downloaded_]);
}

}  // namespace app
