#pragma once
// Both ad network stand-ins of one run, as one engine service: a backend per network, the screen
// they show on, the SDK thread they raise events on, and the control surface that decides what
// they do.
//
// The game's code reaches the first network through the handle classes (InterstitialAd,
// BannerView, made on firstNetwork()) and rewardBasedVideo(), the second through orvane(). Tests,
// the playtest runner and the window use control().
//
// Lifetime: this object must outlive every handle made from it.

#include "engine/core/Log.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdWorker.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/AdsControl.h"
#include "sdk/ads/FirstNetworkBackend.h"
#include "sdk/ads/OrvaneAds.h"
#include "sdk/ads/RewardBasedVideoAd.h"
#include "sdk/ads/SecondNetworkBackend.h"

namespace sdk {

class AdsPlatform {
  public:
    // Throws std::invalid_argument when `post` is empty or `config` holds a rate outside [0, 1]
    // or a negative delay.
    AdsPlatform(engine::Log& log, MainThreadPost post, AdsConfig config = {});
    ~AdsPlatform();
    AdsPlatform(const AdsPlatform&) = delete;
    AdsPlatform& operator=(const AdsPlatform&) = delete;

    FirstNetworkBackend& firstNetwork() { return first_; }
    // The first network's app-wide rewarded video.
    RewardBasedVideoAd& rewardBasedVideo() { return first_.rewardBasedVideo(); }
    // The second network.
    OrvaneAds& orvane() { return second_.orvane(); }

    AdsControl& control() { return control_; }
    const AdsControl& control() const { return control_; }

  private:
    const AdsConfig config_;
    // Stopped first (in the destructor), so that no event runs while what follows goes away.
    AdWorker worker_;
    AdScreen screen_;
    FirstNetworkBackend first_;
    SecondNetworkBackend second_;
    AdsControl control_;
};

}  // namespace sdk
