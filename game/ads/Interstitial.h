#pragma once
// Keeps one first-network interstitial loaded for its scene and shows it when a control asks.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/InterstitialAd.h"

namespace game {

class Interstitial : public engine::Component {
  public:
    std::unique_ptr<sdk::InterstitialAd> interstitial;

    void ShowAd();
    void Destroy();
    void requestNewInterstitial();
    // Runs on the SDK thread; only issues the next load.
    void HandleOnAdClosed(const sdk::AdEventArgs& args);

    void start() override { RequestInterstitial(); }
    static void reflect(engine::TypeBuilder<Interstitial>& b);

  private:
    void RequestInterstitial();
    std::string testDevice_;
};

}  // namespace game
