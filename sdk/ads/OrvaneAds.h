#pragma once
// The second ad network as the game sees it: video ads by placement, readiness, and a result
// callback; reached through AdsPlatform::orvane().

#include <string>
#include <string_view>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class SecondNetworkBackend;

class OrvaneAds {
  public:
    // The placement that cannot be skipped; the nameless calls use the default placement.
    static constexpr std::string_view kRewardedVideo = "rewardedVideo";

    OrvaneAds(const OrvaneAds&) = delete;
    OrvaneAds& operator=(const OrvaneAds&) = delete;

    // Follows the `supported` rule; a network already initialised stays so when it changes.
    bool isSupported() const;
    // Placements become ready only after this; ignored where the platform is not supported.
    void initialize(std::string gameId, bool testMode = false);
    bool isInitialized() const;

    bool isReady() const;
    // An unknown name is never ready; the empty name is the default placement.
    bool isReady(std::string_view placementId) const;
    // A shown placement is not ready until it has been closed. Showing one that is not ready
    // shows nothing, and passes `Failed` to the result callback if there is one.
    void show();
    void show(std::string_view placementId);
    void show(std::string_view placementId, ShowOptions options);

  private:
    friend class SecondNetworkBackend;
    explicit OrvaneAds(SecondNetworkBackend& backend) : backend_(backend) {}

    SecondNetworkBackend& backend_;
};

}  // namespace sdk
