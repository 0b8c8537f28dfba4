#pragma once
// The first ad network's stand-in: the interstitials, banner views and the app-wide rewarded video
// behind the handle classes, their loads under the rules of AdsControl, and their events.
//
// Threads: every operation is safe from any thread. Closed and rewarded events run on the SDK
// thread (AdWorker), without any lock of the SDK held, so handlers may call back into it.

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdState.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWorker.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/RewardBasedVideoAd.h"

namespace sdk {

class FirstNetworkBackend {
  public:
    // `config` is checked by the caller; the others must outlive this object.
    FirstNetworkBackend(engine::Log& log, const AdsConfig& config, AdWorker& worker, AdScreen& screen);
    FirstNetworkBackend(const FirstNetworkBackend&) = delete;
    FirstNetworkBackend& operator=(const FirstNetworkBackend&) = delete;

    RewardBasedVideoAd& rewardBasedVideo() { return rewarded_; }

    // Control (AdsControl): `Available` completes every pending load of the kind at once; `None`
    // drops a loaded ad back to waiting for fill; `Fill` restarts the delay.
    void setAvailability(AdKind kind, Availability availability);
    // Completes timed loads that are due.
    void completeDue();
    std::vector<BannerInfo> visibleBanners() const;
    // The latest ad requests, oldest first: at most kRecentRequests, so that a long game (every level
    // asks for an interstitial as it starts) keeps no growing record.
    static constexpr std::size_t kRecentRequests = 256;
    std::vector<AdRequestRecord> requests() const;

  private:
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;
    friend class BannerView;

    // Operations of the handle classes.
    std::shared_ptr<detail::AdState> createAd(AdKind kind, std::string adUnitId, AdSize size = {},
                                              AdPosition position = AdPosition::Top);
    void load(detail::AdState& ad, const AdRequest& request, const std::string* adUnitId = nullptr);
    bool isLoaded(detail::AdState& ad);
    void show(const std::shared_ptr<detail::AdState>& ad);
    void destroy(detail::AdState& ad);
    HandlerId addClosedHandler(detail::AdState& ad, ClosedHandler handler);
    HandlerId addRewardedHandler(detail::AdState& ad, RewardedHandler handler);
    void removeHandler(detail::AdState& ad, HandlerId id);
    void setBannerHidden(detail::AdState& banner, bool hidden);
    bool isBannerDisplayed(const detail::AdState& banner) const;

    // The person closed `ad`: raise its events on the SDK thread.
    void closed(const std::shared_ptr<detail::AdState>& ad);

    // Callers hold mutex_.
    void completeDueLocked(AdTime now);
    void completeLocked(detail::AdState& ad);
    void startFillLocked(detail::AdState& ad, AdTime now);
    Availability& availabilityOf(AdKind kind) { return availability_[static_cast<int>(kind)]; }
    void pruneLocked();

    // These take mutex_ themselves; the second runs on the SDK thread, just before a handler is called.
    template <typename Handler>
    HandlerId attach(const detail::AdState& ad, std::vector<std::pair<HandlerId, Handler>>& handlers,
                     Handler handler);
    template <typename Handler>
    Handler attachedHandler(const std::vector<std::pair<HandlerId, Handler>>& handlers, HandlerId id) const;

    engine::Log& log_;
    const AdsConfig& config_;
    AdWorker& worker_;
    AdScreen& screen_;

    mutable std::mutex mutex_;
    // Indexed by AdKind; only this network's kinds are used.
    std::array<Availability, kAdKindCount> availability_{};
    std::mt19937 fillRandom_;
    // Interstitials belong to their handles; banners live on after theirs, as on a real screen.
    std::vector<std::weak_ptr<detail::AdState>> ads_;
    std::vector<std::shared_ptr<detail::AdState>> banners_;
    std::deque<AdRequestRecord> requests_;
    HandlerId nextHandlerId_ = 1;

    // Last: it registers its ad with the state above.
    RewardBasedVideoAd rewarded_;
};

}  // namespace sdk
