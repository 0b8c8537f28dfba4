#pragma once
// What the person sees of both ad networks: the full-screen ads stacked as they were shown (the
// latest on top), and how many times each kind has come on screen. Safe from any thread.

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class AdScreen {
  public:
    struct Entry {
        AdKind kind = AdKind::Interstitial;
        std::string name;   // ad unit id, or placement name
        AdTime closableAt;  // before it the person cannot close the ad
        // What the network does when the person closes the ad; run without this object's lock.
        std::function<void()> onClose;
    };

    // Puts a full-screen ad on top and counts its show.
    void push(Entry entry);
    // Counts a show of an ad that does not cover the screen (a banner coming on screen).
    void countShow(AdKind kind);
    // The person closes the ad on top: it leaves the screen and its close action runs. False when none shows.
    bool closeTop();

    std::optional<ShowingAd> top(AdTime now) const;
    int showCount(AdKind kind) const;
    // "ads = interstitial N, rewarded N, default N, rewardedVideo N, banner N"
    std::string showCountsText() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> stack_;
    std::array<int, kAdKindCount> shows_{};
};

}  // namespace sdk
