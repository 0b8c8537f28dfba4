#pragma once
// Draws what the ad network stand-ins show, plainly marked as test ads: an interstitial (or the
// second network's default video) as a full-screen card whose close button appears after a few
// seconds, a rewarded video as a card with a countdown that a person may close early, and each
// banner as a strip at the top (or bottom) of the screen. Closing a card closes the ad, which
// fires the network's closed events.
//
// Lives in the app because it joins two layers that know nothing of each other: the ad SDK
// stand-ins and the ImGui drawing of the engine.

#include <chrono>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class ImGuiUi;
}
namespace sdk {
class AdsControl;
}

namespace app {

// What one card says and offers after it has been shown for a while.
struct AdCard {
    std::string title;    // "Test ad: interstitial"
    std::string message;  // what it stands for
    std::string status;   // the countdown, or what closing does
    bool closable = false;
    bool rewarded = false;  // a reward video
};

class AdCards {
  public:
    static constexpr double kCloseAfter = 3.0;   // seconds before an interstitial offers its close button
    static constexpr double kVideoLength = 5.0;  // the countdown of a reward video

    // The card of `ad` after `shownFor` seconds on screen.
    static AdCard card(const sdk::ShowingAd& ad, double shownFor);

    // Where a card's close button lies on a screen of `size` pixels at the UI's `scale`.
    static engine::UiRect closeButton(glm::vec2 size, float scale);
    // Whether a full-screen ad covers the game now.
    static bool covering(const sdk::AdsControl& ads);
    // Draws the banners and the card on top; a press on the card's close button closes the ad.
    void draw(engine::ImGuiUi& ui, sdk::AdsControl& ads);

  private:
    struct Shown {
        sdk::AdKind kind;
        std::string name;
        int count;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<Shown> shown_;
};

}  // namespace app
