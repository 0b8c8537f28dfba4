/*
 * Creates one interstitial at start and loads it again after each close, so that a later ShowAd
 * can find one ready. Without an ad platform the pointer stays null, and every operation checks
 * for that.
 */
#include "game/ads/Interstitial.h"

#include "engine/core/World.h"
#include "game/ads/AdConfig.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdsPlatform.h"

namespace game {

void Interstitial::RequestInterstitial() {
    auto* platform = findService<sdk::AdsPlatform>();
    if (!platform) return;
    std::string unitId;
    if (const auto* config = findService<AdConfig>()) {
        unitId = config->standaloneInterstitialId;
        // Kept in a member because each later reload builds its request from it; without a
        // configuration it and the unit id stay empty.
        testDevice_ = config->standaloneTestDevice;
    }
    interstitial = std::make_unique<sdk::InterstitialAd>(platform->firstNetwork(), unitId);
    // Added before the first load; reloads reuse this object, so once is enough.
    interstitial->addClosedHandler([this](const sdk::AdEventArgs& args) { HandleOnAdClosed(args); });
    requestNewInterstitial();
}

void Interstitial::requestNewInterstitial() {
    if (!interstitial) return;
    interstitial->load(sdk::AdRequest::Builder()
                           .addTestDevice(std::string(sdk::AdRequest::kTestDeviceSimulator))
                           .addTestDevice(testDevice_)
                           .build());
}

void Interstitial::HandleOnAdClosed(const sdk::AdEventArgs&) {
    requestNewInterstitial();
}

void Interstitial::ShowAd() {
    // An ad still loading is not waited for: the call does nothing.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void Interstitial::Destroy() {
    if (interstitial) interstitial->destroy();
}

void Interstitial::reflect(engine::TypeBuilder<Interstitial>& b) {
    b.method("ShowAd", &Interstitial::ShowAd)
        .method("Destroy", &Interstitial::Destroy)
        .method("requestNewInterstitial", &Interstitial::requestNewInterstitial);
}

}  // namespace game
