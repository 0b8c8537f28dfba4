#pragma once
// Draws what the ad network stand-ins show, plainly marked as test ads: an interstitial (or the
// second network's default video) as a full-screen card whose close button appears after a few
// seconds, a rewarded video as a card with a countdown that a person may close early, and each
// banner as a strip at the top (or bottom) of the screen, laid out by AdCardLayout. Closing a card closes the
// ad, which fires the network's closed events.
//
// Lives in the app because it joins two layers that know nothing of each other: the ad SDK
// stand-ins and the ImGui drawing of the engine.

#include <chrono>
#include <optional>
#include <string>

#include "app/AdCardLayout.h"

namespace engine {
class ImGuiUi;
}
namespace sdk {
class AdsControl;
}

namespace app {

class AdCards {
  public:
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
