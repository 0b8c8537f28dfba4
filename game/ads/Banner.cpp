/*
 * Builds a banner view from the stand-alone ids and sends it one request; without an ad platform
 * it does nothing.
 */
#include "game/ads/Banner.h"

#include "engine/core/World.h"
#include "game/ads/AdConfig.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/BannerView.h"

namespace game {

void Banner::RequestBanner() {
    auto* platform = findService<sdk::AdsPlatform>();
    if (!platform) return;
    const auto* config = findService<AdConfig>();
    // Stands in when there is no configuration, giving empty ids; it must live as long as the
    // reference c.
    const AdConfig none;
    const AdConfig& c = config ? *config : none;
    sdk::BannerView view(platform->firstNetwork(), c.standaloneBannerId, sdk::kBannerSize,
                         sdk::AdPosition::Top);
    view.load(sdk::AdRequest::Builder()
                  .addTestDevice(std::string(sdk::AdRequest::kTestDeviceSimulator))
                  .addTestDevice(c.standaloneTestDevice)
                  .build());
}

}  // namespace game
