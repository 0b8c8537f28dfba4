#pragma once
// A first-network interstitial ad for one ad unit id; owns its ad and releases it when it goes.

#include <memory>
#include <string>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdState.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class FirstNetworkBackend;

class InterstitialAd {
  public:
    InterstitialAd(FirstNetworkBackend& network, std::string adUnitId);
    // Releases the ad as destroy() does, so that no handler outlives its owner.
    ~InterstitialAd();
    InterstitialAd(InterstitialAd&& other) noexcept;
    InterstitialAd& operator=(InterstitialAd&& other) noexcept;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Each call attaches one more handler; closed handlers run on the SDK thread.
    HandlerId addClosedHandler(ClosedHandler handler);
    // Detaches a handler; when it returns, the handler no longer runs.
    void removeHandler(HandlerId id);

    void load(const AdRequest& request);
    bool isLoaded() const;
    // Shows the loaded ad, which is then no longer loaded; does nothing when none is loaded.
    void show();
    // Releases the ad: handlers are detached, no load completes any more, show() does nothing.
    // An ad on screen stays there until it is closed, without closed events.
    void destroy();

    const std::string& adUnitId() const;

  private:
    FirstNetworkBackend* network_;
    std::shared_ptr<detail::AdState> state_;  // empty once moved from
};

}  // namespace sdk
