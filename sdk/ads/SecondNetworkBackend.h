#pragma once
// The second ad network's stand-in: its placements, their readiness under the rules of AdsControl,
// their shows, and the result callbacks. The game reaches it through OrvaneAds.
//
// Threads: every operation is safe from any thread. A result callback is raised on the SDK thread
// and handed from there to the main-thread dispatcher, which runs it.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWorker.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/OrvaneAds.h"

namespace sdk {

class SecondNetworkBackend {
  public:
    // `config` is checked and `post` non-empty (the caller's checks); the references must outlive this
    // object.
    SecondNetworkBackend(engine::Log& log, const AdsConfig& config, MainThreadPost post, AdWorker& worker,
                         AdScreen& screen);
    SecondNetworkBackend(const SecondNetworkBackend&) = delete;
    SecondNetworkBackend& operator=(const SecondNetworkBackend&) = delete;

    OrvaneAds& orvane() { return orvane_; }

    // Control (AdsControl). A placement's rule; the result the next closed show passes to its
    // callback; whether the platform is supported.
    void setAvailability(AdKind placement, Availability availability);
    void setResult(ShowResult result);
    void setSupported(bool supported);
    std::vector<InitializeRecord> initializations() const;

  private:
    friend class OrvaneAds;

    struct Placement {
        Availability availability = Availability::None;
        bool showing = false;
        // Under the timed fill: from when the placement is ready.
        std::optional<AdTime> readyAt;
    };

    // Operations of OrvaneAds.
    bool supported() const;
    void initialize(std::string gameId, bool testMode);
    bool initialized() const;
    bool ready(std::string_view name) const;
    void show(std::string_view name, ShowOptions options);

    // The person closed a show of `kind`.
    void closed(AdKind kind, std::function<void(ShowResult)> resultCallback);

    static std::optional<AdKind> placementKind(std::string_view name);
    // Callers hold mutex_.
    Placement& placement(AdKind kind) { return kind == AdKind::DefaultPlacement ? default_ : rewardedVideo_; }
    const Placement& placement(AdKind kind) const {
        return kind == AdKind::DefaultPlacement ? default_ : rewardedVideo_;
    }
    bool readyLocked(AdKind kind, AdTime now) const;
    void deliverResultLocked(std::function<void(ShowResult)> callback, ShowResult result);

    engine::Log& log_;
    const AdsConfig& config_;
    MainThreadPost post_;
    AdWorker& worker_;
    AdScreen& screen_;

    mutable std::mutex mutex_;
    Placement default_;
    Placement rewardedVideo_;
    ShowResult result_ = ShowResult::Finished;
    bool supported_ = true;
    bool initialized_ = false;
    std::vector<InitializeRecord> initializations_;

    OrvaneAds orvane_;
};

}  // namespace sdk
