#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/DrawModule.h"
#include "app/GameWindow.h"
#include "app/WindowModule.h"
#include "game/ads/AdConfig.h"
#include "game/menu/MenuLinks.h"
#include "game/registry.h"
#include "game/settings/Settings.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/android/AndroidBridge.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#include "app/web/BrowserPage.h"
#endif

namespace app {

GameHost::GameHost(RunOptions options) : options_(std::move(options)) {
    if (!options_.headless) window_ = WindowModule(WindowModule::defaultPath()).open(options_);
}

GameHost::~GameHost() {
    shutdown();
}

void GameHost::makeEngine() {
    engine::EngineConfig config;
    config.assetsDir = options_.assetsDir;
    config.dataDir = options_.dataDir;
    config.headless = options_.headless;
    config.seed = options_.seed;
    config.echoLog = options_.echoLog;
    engine_ = std::make_unique<engine::Engine>(config);
    game::registerTypes(engine_->types());
    engine::Engine& e = *engine_;
    e.render().setScreenSize(options_.width, options_.height);
    e.render().setSettings(options_.render);
    // Captures without a window are drawn by the drawing module, loaded at the first one.
    e.render().setFrameDrawer(
        [&log = e.log()] { return DrawModule(DrawModule::defaultPath()).makeDrawer(log); });
    e.services().provide(std::make_shared<game::AdConfig>(
        game::AdConfig::load(options_.assetsDir / "config" / "ads.json", e.log())));
    auto ads = std::make_shared<sdk::AdsPlatform>(
        e.log(), [&queue = e.mainThread()](std::function<void()> work) { queue.post(std::move(work)); },
        options_.scripted ? sdk::AdsConfig::scripted() : sdk::AdsConfig::play(options_.seed));
    e.services().provide(ads);
    e.services().provideOnDemand<game::MenuLinks>([file = options_.assetsDir / "config" / "links.json", &e] {
        return std::make_shared<game::MenuLinks>(game::MenuLinks::load(file, e.log()));
    });
    e.services().provide(std::make_shared<sdk::AndroidBridge>(e.log()));
    // Everything the SDK thread raised is delivered before the frame's game code runs.
    e.addHook(engine::FrameStage::Begin, [platform = ads.get()] { platform->control().sync(); });
    // The window's tools reach the session's recording as they reach everything else of the run.
    e.services().provideBorrowed<Recorder>(recorder_);
    recorder_.attach(e);
    if (window_) window_->attach(e);
#ifdef __EMSCRIPTEN__
    // What each frame changed in the data folder goes to the browser's storage.
    e.addHook(engine::FrameStage::End, [] { BrowserPage::frameEnded(); });
    // A phone plays with its on-screen controls from the start; a script starts as on the desktop.
    if (!options_.scripted && BrowserPage::hasTouch()) e.input().noteDevice(engine::InputDevice::Touch);
#endif
    // The player's settings, read and applied when the game first asks for them (the scenes' settings
    // components do as they start), so that a run that never does leaves the store unopened.
    e.services().provideOnDemand<game::Settings>([&e] {
        auto settings = std::make_shared<game::Settings>(e.prefs(), e.log());
        settings->apply(e.audio(), e.render());
        return settings;
    });
}

bool GameHost::start(const std::string& scene) {
    shutdown();
    makeEngine();
    return engine_->scenes().loadNow(scene.empty() ? options_.firstScene : scene);
}

bool GameHost::restart(const std::string& scene) {
    return start(scene);
}

void GameHost::runFrame(float seconds) {
    recorder_.beforeFrame(seconds);
    engine_->runFrame(seconds);
    recorder_.afterFrame();
}

void GameHost::frame() {
    if (window_ && !window_->pump()) throw WindowClosed();
    runFrame(options_.dt);
}

bool GameHost::frame(float realSeconds) {
    if (window_ && !window_->pump()) return false;
    // Turned upright, the game holds (no time passes) while the window shows the notice to turn it.
    const engine::RenderSystem& r = engine_->render();
    const float seconds = r.screenHeight() > r.screenWidth() ? 0.0f : realSeconds;
    // The window's tools may hold the game, step it or slow it.
    if (const std::optional<float> frameTime = window_ ? window_->pace(seconds) : seconds)
        runFrame(*frameTime);
    return true;
}

void GameHost::play() {
#ifdef __EMSCRIPTEN__
    // The browser runs the loop; the run never ends (quitting returns to the menu).
    BrowserLoop::play(*this);
#endif
    using Clock = std::chrono::steady_clock;
    // Without a display's pacing, frames come no faster than this.
    constexpr auto kShortestFrame = std::chrono::microseconds(1'000'000 / 144);
    auto last = Clock::now();
    while (!engine_->platform().quitRequested()) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!frame(dt)) break;
        if (window_ && !window_->vsync()) std::this_thread::sleep_until(now + kShortestFrame);
    }
    shutdown();
}

void GameHost::shutdown() {
    if (!engine_) return;
    // The window lets go of the run's services before they go.
    if (window_) window_->detach();
    recorder_.detach();
    engine_->shutdown();
    unsaved_ += engine_->unsavedAtShutdown();
    engine_.reset();
}

}  // namespace app
