/*
 * Draws the banner strips first and then, if an ad is showing, a dimmed backdrop and a card over
 * them, so later fills cover earlier ones. The only state kept between calls is which ad is on the
 * card and when it was first drawn. The seconds since then decide the card's texts, its progress
 * bar and whether it can be closed. A press on the close button goes back to the ads control.
 */
#include "app/window/AdCards.h"

#include <cmath>

#include "engine/ui/imgui/ImGuiUi.h"
#include "sdk/ads/AdsControl.h"

namespace app {

namespace {
const glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.78f};
const glm::vec4 kCard{0.96f, 0.95f, 0.91f, 1};
const glm::vec4 kInk{0.12f, 0.13f, 0.16f, 1};
const glm::vec4 kMark{0.95f, 0.75f, 0.15f, 1};  // the "TEST AD" badge
const glm::vec4 kClose{0.3f, 0.33f, 0.4f, 1};
const glm::vec4 kCollect{0.2f, 0.6f, 0.3f, 1};
}  // namespace

bool AdCards::covering(const sdk::AdsControl& ads) {
    return ads.showing().has_value();
}

void AdCards::draw(engine::ImGuiUi& ui, sdk::AdsControl& ads) {
    const glm::vec2 screen(ui.screenSize());
    const float s = ui.scale();

    for (const sdk::BannerInfo& b : ads.visibleBanners()) {
        const auto [x, y, w, h] = AdCardLayout::bannerRect(b, screen, s);
        ui.fillRect({x, y, w, h}, {0.93f, 0.93f, 0.9f, 0.97f}, 6 * s);
        // The stripe runs along the edge that faces the game: the bottom edge of a top banner, the
        // top edge of any other.
        ui.fillRect({x, b.position == sdk::AdPosition::Top ? y + h - 3 * s : y, w, 3 * s}, kMark);
        const engine::UiRect badge{x + 12 * s, y + h * 0.22f, h * 1.5f, h * 0.56f};
        ui.fillRect(badge, kMark, 6 * s);
        ui.text("TEST AD", badge, h * 0.3f, {0.5f, 0.5f}, kInk, false, true);
        const float left = badge.x + badge.w + 14 * s;
        ui.text(AdCardLayout::bannerText(b), {left, y, x + w - left - 12 * s, h}, h * 0.28f, {0, 0.5f}, kInk,
                false, true);
    }

    const auto showing = ads.showing();
    if (!showing) {
        // Forgotten here so that the next ad starts its time from zero.
        shown_.reset();
        return;
    }
    const int count = ads.showCount(showing->kind);
    const auto now = std::chrono::steady_clock::now();
    // The count tells a repeat of the same ad from the showing before it, so its time starts
    // afresh even if no draw came between the two.
    if (!shown_ || shown_->kind != showing->kind || shown_->name != showing->name || shown_->count != count) {
        shown_ = Shown{showing->kind, showing->name, count, now};
    }
    const double shownFor = std::chrono::duration<double>(now - shown_->since).count();
    const AdCard c = AdCardLayout::card(*showing, shownFor);

    ui.fillRect({0, 0, screen.x, screen.y}, kBackdrop);
    const engine::UiRect r = AdCardLayout::cardRect(screen, s);
    ui.fillRect({r.x, r.y + 6 * s, r.w, r.h}, {0, 0, 0, 0.4f}, 18 * s);
    ui.fillRect(r, kCard, 18 * s);
    const engine::UiRect badge{r.x + 28 * s, r.y + 28 * s, 150 * s, 44 * s};
    ui.fillRect(badge, kMark, 10 * s);
    ui.text("TEST AD", badge, 26 * s, {0.5f, 0.5f}, kInk, false, true);
    ui.text(c.title, {r.x + 28 * s, r.y + 100 * s, r.w - 56 * s, 60 * s}, 44 * s, {0, 0.5f}, kInk, false,
            true);
    // A slightly softer ink: red goes from 0.12 to 0.158 and alpha from 1 to 0.95.
    ui.text(c.message, {r.x + 28 * s, r.y + 170 * s, r.w - 56 * s, 40 * s}, 26 * s, {0, 0.5f},
            kInk * 0.9f + 0.05f, false, true);
    if (c.rewarded) {
        // The "video": a bar that fills as the countdown runs.
        const float share = static_cast<float>(std::min(shownFor / AdCardLayout::kVideoLength, 1.0));
        const engine::UiRect bar{r.x + 28 * s, r.y + 250 * s, r.w - 56 * s, 18 * s};
        ui.fillRect(bar, {0.8f, 0.8f, 0.78f, 1}, 9 * s);
        // The share stops at 1, so the fill stays inside the track: 0.5 halfway through the video,
        // full from its end on.
        ui.fillRect({bar.x, bar.y, bar.w * share, bar.h}, kCollect, 9 * s);
    }
    ui.text(c.status, {r.x + 28 * s, r.y + 290 * s, r.w - 56 * s, 40 * s}, 30 * s, {0, 0.5f}, kInk, false,
            true);
    const engine::UiRect close = AdCardLayout::closeButton(screen, s);
    const bool finished = c.rewarded && shownFor >= AdCardLayout::kVideoLength;
    // Tested before the button, so until the card is closable no button is drawn or pressed.
    if (c.closable &&
        ui.button("##adclose", close, finished ? "Collect" : "Close", finished ? kCollect : kClose)) {
        ads.close();
        shown_.reset();
    }
}

}  // namespace app
