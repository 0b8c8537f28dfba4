/*
 * Shows one line of text near the bottom of the screen: show() stores it with the current time,
 * and draw() paints it until kShowFor seconds have passed.
 */
#include "app/window/Notice.h"

#include <algorithm>

#include "engine/ui/imgui/ImGuiUi.h"

namespace app {

void Notice::show(std::string text) {
    // A newer notice replaces the current one and gets its full time.
    text_ = std::move(text);
    since_ = std::chrono::steady_clock::now();
}

void Notice::draw(engine::ImGuiUi& ui) {
    if (!since_) return;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - *since_).count() > kShowFor) {
        // Only the time is dropped: text() still returns the last notice.
        since_.reset();
        return;
    }
    const float s = ui.scale();
    const float screenW = static_cast<float>(ui.screenSize().x);
    const float screenH = static_cast<float>(ui.screenSize().y);
    const float w = std::min(screenW * 0.92f, 760 * s);
    const float h = 64 * s;
    const engine::UiRect r{(screenW - w) / 2, screenH - h - 40 * s, w, h};
    ui.fillRect(r, {0.08f, 0.09f, 0.12f, 0.9f}, 14 * s);
    const engine::UiRect inside{r.x + 18 * s, r.y, r.w - 36 * s, r.h};
    ui.text(text_, inside, 22 * s, {0.5f, 0.5f}, {1, 1, 1, 1}, false, true);
}

}  // namespace app
