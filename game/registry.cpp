#include "game/registry.h"

#include <utility>

#include "game/ads/Ad.h"
#include "game/pickups/BuyCounter.h"
#include "game/pickups/MoneyPickup.h"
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

namespace {
// The 37 pickup classes: `money` (slot 0) and `money1` ... `money36`.
template <int... Slots>
void registerPickups(engine::TypeRegistry& types, std::integer_sequence<int, Slots...>) {
    (types.add<MoneyPickup<Slots>>(Slots == 0 ? std::string("money") : "money" + std::to_string(Slots)), ...);
}
}  // namespace

void registerTypes(engine::TypeRegistry& types) {
    // State and persistence
    types.add<SaveSystem>("SaveSystem");
    types.add<MoneySave>("MoneySave");
    // Pickups and shop
    registerPickups(types, std::make_integer_sequence<int, MoneySave::kSlots>());
    types.add<buyMoto>("buyMoto");
    types.add<buyRetro1>("buyRetro1");
    types.add<buyRetro2>("buyRetro2");
    types.add<buyship>("buyship");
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
