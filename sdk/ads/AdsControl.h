#pragma once
// The control surface of the ad network stand-ins: what tests, the playtest runner and the window
// use to decide what the networks do (what is loaded or ready, what a show results in, when the
// person closes an ad) and to read back what the game asked for and what was shown. The game's
// own code never uses it.
//
// Threads: every operation is safe from any thread. The engine calls sync() once per frame; when
// it returns, every event raised by an earlier action has run and every result callback has been
// handed to the main-thread dispatcher, so scripted runs are deterministic.

#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWorker.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/FirstNetworkBackend.h"
#include "sdk/ads/SecondNetworkBackend.h"

namespace sdk {

class AdsControl {
  public:
    // Every reference must outlive this object.
    AdsControl(const AdsConfig& config, AdWorker& worker, AdScreen& screen, FirstNetworkBackend& first,
               SecondNetworkBackend& second);
    AdsControl(const AdsControl&) = delete;
    AdsControl& operator=(const AdsControl&) = delete;

    // What a kind of ad has available from now on. `Available` completes every pending load of
    // the kind at once; `None` drops a loaded ad back to waiting for fill, so a later `Available`
    // brings it back; `Fill` restarts the delay.
    void setAvailability(AdKind kind, Availability availability);
    // The result a second-network show passes to its callback when the person closes it.
    void setResult(ShowResult result);
    void setSupported(bool supported);
    // A person closes the full-screen ad on top (the latest shown). False when none shows.
    bool close();

    // Once per frame: completes timed loads that are due, and waits until the SDK thread has
    // delivered everything raised so far.
    void sync();

    // Read-backs, as of the last sync() or ad operation.
    std::string showCountsText() const;
    int showCount(AdKind kind) const;
    std::optional<ShowingAd> showing() const;
    std::vector<BannerInfo> visibleBanners() const;
    // The latest first-network requests (FirstNetworkBackend::kRecentRequests at most), oldest first.
    std::vector<AdRequestRecord> requests() const;
    std::vector<InitializeRecord> initializations() const;

  private:
    const AdsConfig& config_;
    AdWorker& worker_;
    AdScreen& screen_;
    FirstNetworkBackend& first_;
    SecondNetworkBackend& second_;
};

}  // namespace sdk
