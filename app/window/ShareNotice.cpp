/*
 * Takes the text out of a shared intent, puts it on the clipboard and tells the player so for a
 * few seconds. attach() installs share() as the bridge's handler, share() starts the notice's
 * time, and draw() paints it until that time runs out.
 */
#include "app/window/ShareNotice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "sdk/android/AndroidBridge.h"
#include "sdk/android/IntentPeer.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserPage.h"
#endif

namespace app {

void ShareNotice::attach(sdk::AndroidBridge* bridge, engine::Log& log) {
    // Lets go of the bridge before, whose handler would otherwise go on calling this object, and
    // ends a notice left from it.
    detach();
    bridge_ = bridge;
    log_ = &log;
    if (bridge_) bridge_->setShareHandler([this](const sdk::IntentRecord& intent) { share(intent); });
}

void ShareNotice::detach() {
    // The handler captures `this`, so it must go before this object does; the bridge must still
    // exist here.
    if (bridge_) bridge_->setShareHandler({});
    bridge_ = nullptr;
    log_ = nullptr;
    shownSince_.reset();
}

void ShareNotice::share(const sdk::IntentRecord& intent) {
    const auto text = intent.extra(std::string(sdk::IntentPeer::kExtraText));
    if (!text) return;
#ifdef __EMSCRIPTEN__
    // The browser's share sheet where it has one; else the page's clipboard, with the notice.
    if (BrowserPage::share(*text)) return;
#else
    if (SDL_SetClipboardText(text->c_str()) != 0) {
        log_->warning(std::string("share: no clipboard to put the shared text on (") + SDL_GetError() + ")");
        return;
    }
#endif
    // Reached only when the text was copied, so a failed copy shows no notice.
    shownSince_ = std::chrono::steady_clock::now();
}

void ShareNotice::draw(engine::ImGuiUi& ui) {
    if (!shownSince_) return;
    const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - *shownSince_).count();
    if (age > kShowFor) {
        shownSince_.reset();
        return;
    }
    const float s = ui.scale();
    const float screenW = static_cast<float>(ui.screenSize().x);
    const float screenH = static_cast<float>(ui.screenSize().y);
    const float w = std::min(screenW * 0.9f, 396 * s);
    const float h = 56 * s;
    const engine::UiRect r{(screenW - w) / 2, screenH - h - 40 * s, w, h};
    // A radius of half the height makes the ends full half circles.
    ui.fillRect(r, {0.08f, 0.09f, 0.12f, 0.88f}, h / 2);
    ui.text("Link copied to the clipboard", r, 24 * s, {0.5f, 0.5f}, {1, 1, 1, 1}, false, true);
}

}  // namespace app
