#pragma once
// Where the test-ad cards of the ad stand-ins lie on the screen and what they say: a full-screen
// card for an interstitial or a video, and a strip for each banner. The window draws them from
// here, and `print widgets` lists them from here, so both tell the same screen.

#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/UiRect.h"
#include "sdk/ads/AdTypes.h"

namespace app {

// What one card says and offers after it has been shown for a while.
struct AdCard {
    std::string title;    // "Test ad: interstitial"
    std::string message;  // what it stands for
    std::string status;   // the countdown, or what closing does
    bool closable = false;
    bool rewarded = false;  // a reward video
};

class AdCardLayout {
  public:
    static constexpr double kCloseAfter = 3.0;   // seconds before an interstitial offers its close button
    static constexpr double kVideoLength = 5.0;  // the countdown of a reward video

    // The card of `ad` after `shownFor` seconds on screen.
    static AdCard card(const sdk::ShowingAd& ad, double shownFor);

    // Rectangles on a screen of `screen` pixels at the UI's `scale`.
    static engine::UiRect cardRect(glm::vec2 screen, float scale);
    static engine::UiRect closeButton(glm::vec2 screen, float scale);
    static engine::UiRect bannerRect(const sdk::BannerInfo& banner, glm::vec2 screen, float scale);
    // What a banner's strip says beside its badge.
    static std::string bannerText(const sdk::BannerInfo& banner);
};

}  // namespace app
