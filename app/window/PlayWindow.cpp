#include "app/window/PlayWindow.h"

#include "app/PortraitNotice.h"
#include "app/Recorder.h"
#ifndef __EMSCRIPTEN__
#include "app/window/CpuFrame.h"
#endif
#include "app/window/GlFrame.h"

#include <cstdlib>
#include <string_view>

#include "engine/runtime/Engine.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/android/AndroidBridge.h"

namespace app {

namespace {
engine::WindowOptions windowOptions(const RunOptions& o) {
    engine::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.vsync = o.vsync;
    const char* gles = std::getenv("KESTRUNE2_GLES");
    w.gles = o.gles || (gles && std::string_view(gles) == "1");
    w.renderer = o.renderer;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the page draws through it alone.
    w.gles = true;
    w.renderer = engine::WindowRenderer::OpenGl;
#endif
    return w;
}
engine::Log& quiet(engine::Log& log) {
    log.setEcho(false);
    return log;
}
}  // namespace

PlayWindow::PlayWindow(const RunOptions& options)
    : window_(windowOptions(options), quiet(log_)),
      ui_(log_),
#ifdef __EMSCRIPTEN__
      frame_(std::make_unique<GlFrame>(window_)),
#else
      frame_(window_.cpu() ? std::unique_ptr<WindowFrame>(std::make_unique<CpuFrame>(window_))
                           : std::make_unique<GlFrame>(window_)),
#endif
      audio_(log_),
      urlOpener_(log_),
      opensUrls_(!options.scripted),
      lastFrame_(std::chrono::steady_clock::now()) {
    // A press on a widget, a stick or an ad is the UI's; anywhere else it may turn the view.
    input_.setLookGate([this](glm::vec2 at) {
        if (ui_.overUi(at)) return false;
        const auto* ads = engine_ ? engine_->services().find<sdk::AdsPlatform>() : nullptr;
        return !(ads && AdCards::covering(ads->control()));
    });
}

PlayWindow::~PlayWindow() {
    detach();
}

// Takes over from any engine attached before. Only a pointer is kept, so detach() must run before
// the engine is destroyed.
void PlayWindow::attach(engine::Engine& engine) {
    detach();
    engine_ = &engine;
    engine.render().setBackend(this);
    engine.render().setScreenSize(window_.drawableSize().x, window_.drawableSize().y);
    engine.audio().setBackend(&audio_);
    audio_.setListenerVolume(engine.audio().listenerVolume());
    input_.attach(&engine.input());
    shareNotice_.attach(engine.services().find<sdk::AndroidBridge>(), engine.log());
    if (opensUrls_) {
        engine.platform().setUrlOpener([this](const std::string& url) {
            urlOpener_.open(url);
            forwardLog();
        });
    }
    forwardLog();
}

void PlayWindow::detach() {
    if (!engine_) return;
    engine_->render().setBackend(nullptr);
    engine_->audio().setBackend(nullptr);
    // The opener captures this window, so it must not stay behind in the engine.
    engine_->platform().setUrlOpener(nullptr);
    audio_.stopAll();
    input_.attach(nullptr);
    shareNotice_.detach();
    engine_ = nullptr;
    // Keeps redrawFrame() from laying the previous game's UI over the next one's scene.
    uiDrawn_ = false;
    frame_->forgetUi();
}

void PlayWindow::forwardLog() {
    // Returns before taking anything, so lines written without an engine remain for the call in
    // attach().
    if (!engine_) return;
    for (const engine::LogLine& line : log_.takeNew()) engine_->log().write(line.level, line.text);
}

bool PlayWindow::pump() {
    const glm::ivec2 size = window_.drawableSize();
    input_.setScreenSize(size);
    if (engine_) {
        // The inspector needs the pointer, wherever the game hid it.
        const bool visible = engine_->input().cursorVisible() || inspector_.open();
        input_.setCursorVisible(visible);
        window_.setCursorVisible(visible);
    }
    window_.pollEvents([this](const SDL_Event& e) {
        if (!takeForTools(e)) input_.handle(e);
    });
    // A script opens the inspector with the key a person presses (a person's F10 never reaches the
    // game's keys); once for each press, however often the window is pumped before the frame takes it.
    const bool f10 = engine_ && engine_->input().queuedKeys().count("f10");
    if (f10 && !scriptF10_) inspector_.toggle();
    scriptF10_ = f10;
    input_.endOfEvents();
    if (engine_) {
        const glm::ivec2 now = window_.drawableSize();
        engine_->render().setScreenSize(now.x, now.y);
    }
    forwardLog();
    return !window_.closeRequested();
}

bool PlayWindow::takeForTools(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (e.key.keysym.sym == SDLK_F9 && ctrl) {
            if (auto* recorder = engine_ ? engine_->services().find<Recorder>() : nullptr)
                notice_.show(recorder->toggle());
            forwardLog();
            return true;
        }
        if (e.key.keysym.sym == SDLK_F10) {
            inspector_.toggle();
            return true;
        }
    }
    return inspector_.handle(e);
}

std::optional<float> PlayWindow::pace(float realSeconds) {
    const std::optional<float> frameTime = inspector_.frameTime(realSeconds);
    if (!frameTime && engine_) {
        // No frame runs: the window shows the game as it stands, and the inspector over it.
        drawFrame();
        showFrame();
    }
    return frameTime;
}

void PlayWindow::drawFrame() {
    if (!engine_) return;
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    engine::RenderSystem& render = engine_->render();
    const glm::ivec2 screen = window_.drawableSize();
    if (screen.y > screen.x) {
        // Upright: nothing of the game, only the notice to turn the device.
        frame_->clear(screen);
        ui_.beginFrame(screen, dt, &engine_->input());
        const float s = ui_.scale();
        const engine::UiRect r{0.08f * screen.x, 0.35f * screen.y, 0.84f * screen.x, 0.3f * screen.y};
        ui_.fillRect(r, {0.08f, 0.09f, 0.12f, 0.9f}, 16 * s);
        ui_.text(kPortraitNotice, r, 30 * s, {0.5f, 0.5f}, {1, 1, 1, 1}, false, false, true);
        ui_.endFrame();
        uiDrawn_ = true;
        if (const ImDrawData* data = ui_.drawData()) frame_->drawUi(*data, screen);
        return;
    }
    scale_ = render.nextFrameScale(dt - swapWait_);
    frame_->drawScene(render, screen, scale_);
    auto* ads = engine_->services().find<sdk::AdsPlatform>();
    ui_.beginFrame(window_.drawableSize(), dt, &engine_->input());
    // While the inspector holds the game, its buttons show but take no press.
    const bool interactive = !(ads && AdCards::covering(ads->control())) && !inspector_.holding();
    ui_.drawLabels(engine_->ui(), true);
    ui_.drawWidgets(engine_->world(), engine_->ui(), interactive);
    ui_.drawLabels(engine_->ui(), false);
    ui_.drawSticks(engine_->input());
    if (ads) adCards_.draw(ui_, ads->control());
    shareNotice_.draw(ui_);
    notice_.draw(ui_);
    ui_.endFrame();
    uiDrawn_ = true;
    if (inspector_.open()) inspector_.draw(*engine_, screen, dt);
    const ImDrawData* data = ui_.drawData();
    if (data && inspector_.open()) data = &inspector_.over(*data);
    if (data) frame_->drawUi(*data, screen);
}

// Draws the scene afresh at the last scale but reuses the UI picture, without moving lastFrame_,
// so the next drawFrame() still measures the whole interval.
void PlayWindow::redrawFrame() {
    if (!engine_) return;
    const glm::ivec2 screen = window_.drawableSize();
    frame_->drawScene(engine_->render(), screen, scale_);
    if (uiDrawn_) frame_->layUi(screen);
}

engine::Image PlayWindow::readFrame() {
    return frame_->read(window_.drawableSize());
}

void PlayWindow::showFrame() {
    // The automatic scale measures work: where the swap waits for a display, the work is finished
    // first, so that the wait left is the display's alone. An invisible window waits for no display,
    // so there a frame's whole time is work, and finishing would only keep the game from preparing
    // the next frame while this one is drawn.
    const bool automatic = engine_ && engine_->render().settings().autoResolution && !window_.offscreen();
    if (automatic) frame_->finish();
    const auto before = std::chrono::steady_clock::now();
    frame_->show();
    // Zero without automatic scaling, so that drawFrame() subtracts nothing.
    swapWait_ =
        automatic ? std::chrono::duration<float>(std::chrono::steady_clock::now() - before).count() : 0;
}

}  // namespace app
