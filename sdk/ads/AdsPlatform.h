#pragma once
// Both ad network stand-ins of one run: what each kind of ad has available, what shows, what was shown.
//
// The game's code reaches the first network through the handle classes (InterstitialAd, BannerView)
// and rewardBasedVideo(), the second through orvane(). Tests, the playtest runner and the renderer
// use the rest: rules, close(), sync() and the read-backs.
//
// Threads: every operation is safe from any thread. First-network events (closed, rewarded) run on
// the SDK thread this object owns, as a real SDK raises them; the handlers may call back into the
// SDK. Second-network result callbacks go through the main-thread dispatcher. The engine calls
// sync() once per frame; when it returns, every event raised by an earlier action has run and every
// result callback has been handed to the dispatcher, so scripted runs are deterministic.
//
// Lifetime: this object must outlive every handle made from it.

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdState.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWorker.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/AdsRule.h"
#include "sdk/ads/OrvaneAds.h"
#include "sdk/ads/RewardBasedVideoAd.h"

namespace sdk {

class AdsPlatform {
  public:
    // Throws std::invalid_argument when `post` is empty.
    AdsPlatform(engine::Log& log, MainThreadPost post, AdsConfig config = {});
    ~AdsPlatform();
    AdsPlatform(const AdsPlatform&) = delete;
    AdsPlatform& operator=(const AdsPlatform&) = delete;

    // The first network's app-wide rewarded video.
    RewardBasedVideoAd& rewardBasedVideo() { return rewarded_; }
    // The second network.
    OrvaneAds& orvane() { return orvane_; }

    // Rules. `Available` completes every pending load of the kind at once; `None` drops a loaded
    // ad back to waiting for fill, so a later `Available` brings it back; `Fill` restarts the delay.
    void setAvailability(AdKind kind, Availability availability);
    void setResult(ShowResult result);
    void setSupported(bool supported);
    // A person closes the full-screen ad on top (the latest shown). False when none shows.
    bool close();
    // Applies a parsed `ads` line; false only for a close with nothing showing.
    bool apply(const AdsRule& rule);

    // Once per frame: completes timed loads that are due, and waits until the SDK thread has
    // delivered everything raised so far.
    void sync();

    // Read-backs, as of the last sync() or ad operation.
    // "ads = interstitial N, rewarded N, default N, rewardedVideo N, banner N"
    std::string showCountsText() const;
    int showCount(AdKind kind) const;
    std::optional<ShowingAd> showing() const;
    std::vector<BannerInfo> visibleBanners() const;
    std::vector<AdRequestRecord> requests() const;
    std::vector<InitializeRecord> initializations() const;

  private:
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;
    friend class BannerView;
    friend class OrvaneAds;

    struct Placement {
        bool showing = false;
        // Under the timed fill: from when the placement is ready.
        std::optional<AdTime> readyAt;
    };
    struct ShowingEntry {
        AdKind kind;
        std::string name;
        std::shared_ptr<detail::AdState> ad;  // first network only
        std::function<void(ShowResult)> resultCallback;
        AdTime since;
    };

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

    bool orvaneSupported() const;
    void orvaneInitialize(std::string gameId, bool testMode);
    bool orvaneInitialized() const;
    bool placementReady(std::string_view name) const;
    void showPlacement(std::string_view name, ShowOptions options);

    // Callers hold mutex_ (placementKind needs none).
    AdTime now() const;
    void completeDueLocked(AdTime now);
    void completeLocked(detail::AdState& ad);
    void startFillLocked(detail::AdState& ad, AdTime now);
    Availability& availabilityOf(AdKind kind) { return availability_[static_cast<int>(kind)]; }
    Availability availabilityOf(AdKind kind) const { return availability_[static_cast<int>(kind)]; }
    static std::optional<AdKind> placementKind(std::string_view name);
    Placement& placement(AdKind kind) {
        return kind == AdKind::DefaultPlacement ? defaultPlacement_ : rewardedVideoPlacement_;
    }
    const Placement& placement(AdKind kind) const {
        return kind == AdKind::DefaultPlacement ? defaultPlacement_ : rewardedVideoPlacement_;
    }
    bool placementReadyLocked(AdKind kind, AdTime now) const;
    void deliverResultLocked(std::function<void(ShowResult)> callback, ShowResult result);
    void pruneLocked();

    // These take mutex_ themselves; the second runs on the SDK thread, just before a handler is called.
    template <typename Handler>
    HandlerId attach(const detail::AdState& ad, std::vector<std::pair<HandlerId, Handler>>& handlers,
                     Handler handler);
    template <typename Handler>
    Handler attachedHandler(const std::vector<std::pair<HandlerId, Handler>>& handlers, HandlerId id) const;

    engine::Log& log_;
    MainThreadPost post_;
    AdsConfig config_;

    mutable std::mutex mutex_;
    std::array<Availability, kAdKindCount> availability_{};
    std::array<int, kAdKindCount> shows_{};
    ShowResult result_ = ShowResult::Finished;
    bool supported_ = true;
    bool initialized_ = false;
    Placement defaultPlacement_;
    Placement rewardedVideoPlacement_;
    std::mt19937 fillRandom_;
    // Interstitials belong to their handles; banners live on after theirs, as on a real screen.
    std::vector<std::weak_ptr<detail::AdState>> ads_;
    std::vector<std::shared_ptr<detail::AdState>> banners_;
    std::vector<ShowingEntry> showing_;
    std::vector<AdRequestRecord> requests_;
    std::vector<InitializeRecord> initializations_;
    HandlerId nextHandlerId_ = 1;

    RewardBasedVideoAd rewarded_;
    OrvaneAds orvane_;
    // Last: stopped first, so that no event runs while the state above goes away.
    AdWorker worker_;
};

}  // namespace sdk
