#include "game/registry.h"

#include "game/ads/Ad.h"
#include "game/ads/Banner.h"
#include "game/ads/Interstitial.h"
#include "game/ads/OrvaneAdsExample.h"
#include "game/state/MoneySave.h"
#include "game/state/SaveSystem.h"
#include "game/world/AdditiveLoad.h"
#include "game/world/CleanUpAll.h"
#include "game/world/LoadCity.h"
#include "game/world/LoadHomeScene.h"
#include "packages/furnishing/InteriorDisplay.h"

namespace game {

void registerTypes(engine::TypeRegistry& types) {
    // State and persistence
    types.add<SaveSystem>("SaveSystem");
    types.add<MoneySave>("MoneySave");
    // World and scene flow
    types.add<LoadHomeScene>("LoadHomeScene");
    types.add<LoadCity>("LoadCity");
    types.add<AdditiveLoad>("AdditiveLoad");
    types.add<CleanUpAll>("CleanUpAll");
    // Advertising
    types.add<Ad>("Ad");
    types.add<OrvaneAdsExample>("OrvaneAdsExample");
    types.add<Banner>("Banner");
    types.add<Interstitial>("Interstitial");
    // Package stand-ins
    types.add<packages::InteriorDisplay>("InteriorDisplay");
}

}  // namespace game
