/*
 * Turns an ad or banner record, a screen size and the UI's scale into texts and rectangles, and
 * keeps no state between calls. card() first sorts the ad into reward or plain, and that choice
 * decides both its countdown and who permits closing. The close button is placed from the card's
 * rectangle, so a change to the card moves the button with it.
 */
#include "app/AdCardLayout.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// A phone in landscape is about 360 density-independent pixels high; the UI's reference is 720.
constexpr float kPixelsPerDp = 2;

bool isReward(sdk::AdKind kind) {
    return kind == sdk::AdKind::Rewarded || kind == sdk::AdKind::RewardedVideoPlacement;
}
}  // namespace

AdCard AdCardLayout::card(const sdk::ShowingAd& ad, double shownFor) {
    AdCard c;
    c.rewarded = isReward(ad.kind);
    const std::string network = ad.kind == sdk::AdKind::Interstitial || ad.kind == sdk::AdKind::Rewarded
                                    ? "first network"
                                    : "second network";
    const std::string unit = ad.name.empty() ? std::string() : " (" + ad.name + ")";
    if (c.rewarded) {
        c.title = "Test ad: reward video";
        c.message = "A stand-in for a " + network + " reward video" + unit + ".";
        // Rounding up keeps a second on show until it has fully passed: after 3.2 s, 1.8 s remain
        // and the text says 2. At 5.0 s this reaches 0 and the text changes.
        const int left = static_cast<int>(std::ceil(kVideoLength - shownFor));
        c.status =
            left > 0 ? "Video ends in " + std::to_string(left) + " s" : "Video over: close it to collect";
        // The second network's reward placement cannot be skipped until the network says so.
        c.closable = ad.closable;
    } else {
        c.title = ad.kind == sdk::AdKind::Interstitial ? "Test ad: interstitial" : "Test ad: video";
        c.message = "A stand-in for a " + network + " full-screen ad" + unit + ".";
        // Both the ad's own permission and the 3 seconds are needed here, unlike the reward
        // branch, which follows ad.closable alone.
        c.closable = ad.closable && shownFor >= kCloseAfter;
        const int left = static_cast<int>(std::ceil(kCloseAfter - shownFor));
        // The floor of 1 matters when the time is up but ad.closable is still false: at 4.5 s left
        // is -1, and the text stays at 1 s.
        c.status = c.closable ? "" : "You can close it in " + std::to_string(std::max(left, 1)) + " s";
    }
    return c;
}

engine::UiRect AdCardLayout::cardRect(glm::vec2 screen, float s) {
    // The card takes at most 80% of each side of the screen. At 1280x720 and scale 1 it is
    // 900x520, with its corner at (190, 100).
    const float w = std::min(screen.x * 0.8f, 900 * s);
    const float h = std::min(screen.y * 0.8f, 520 * s);
    return {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
}

engine::UiRect AdCardLayout::closeButton(glm::vec2 screen, float s) {
    const engine::UiRect r = cardRect(screen, s);
    // Measured back from the card's lower right corner with a margin of 28. In the 1280x720 case
    // the button starts at (842, 528).
    return {r.x + r.w - 28 * s - 220 * s, r.y + r.h - 28 * s - 64 * s, 220 * s, 64 * s};
}

engine::UiRect AdCardLayout::bannerRect(const sdk::BannerInfo& b, glm::vec2 screen, float s) {
    // Its size in density-independent pixels, on a landscape phone of 360 of them in height.
    const float w = std::min(static_cast<float>(b.size.width) * kPixelsPerDp * s, screen.x);
    const float h = std::min(static_cast<float>(b.size.height) * kPixelsPerDp * s, screen.y);
    const float x = (screen.x - w) / 2;
    // Every position other than Top puts the strip at the bottom edge.
    const float y = b.position == sdk::AdPosition::Top ? 0 : screen.y - h;
    return {x, y, w, h};
}

std::string AdCardLayout::bannerText(const sdk::BannerInfo& b) {
    return "Banner " + b.adUnitId;
}

}  // namespace app
