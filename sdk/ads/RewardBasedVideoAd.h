#pragma once
// The first network's rewarded video: one object for the whole app, reached through AdsPlatform.

#include <memory>
#include <string>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdState.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class FirstNetworkBackend;

class RewardBasedVideoAd {
  public:
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    // Each call attaches one more handler. On close the rewarded handlers run first, then the
    // closed ones, on the SDK thread; the reward is granted also when the video is closed early.
    HandlerId addRewardedHandler(RewardedHandler handler);
    HandlerId addClosedHandler(ClosedHandler handler);
    // Detaches a handler; when it returns, the handler no longer runs.
    void removeHandler(HandlerId id);

    void load(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    // Shows the loaded video, which is then no longer loaded; does nothing when none is loaded.
    void show();

  private:
    friend class FirstNetworkBackend;
    explicit RewardBasedVideoAd(FirstNetworkBackend& network);

    FirstNetworkBackend& network_;
    std::shared_ptr<detail::AdState> state_;
};

}  // namespace sdk
