/*
 * Hands the game id to the second network, provided that a platform exists and the network reports
 * itself supported.
 */
#include "game/ads/OrvaneAdsExample.h"

#include "engine/core/World.h"
#include "game/ads/AdConfig.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/OrvaneAds.h"

namespace game {

void OrvaneAdsExample::start() {
    auto* platform = findService<sdk::AdsPlatform>();
    if (!platform) return;
    // An id set in the scene wins; with neither source, initialize gets an empty string.
    if (gameId.empty()) {
        if (const auto* config = findService<AdConfig>()) gameId = config->gameId;
    }
    if (platform->orvane().isSupported()) platform->orvane().initialize(gameId);
}

void OrvaneAdsExample::reflect(engine::TypeBuilder<OrvaneAdsExample>& b) {
    b.field("gameId", &OrvaneAdsExample::gameId);
}

}  // namespace game
