#pragma once
// The wallet: the balance and every progress flag (four vehicles bought, 37 pickups collected).
// Loads them from the preference store when its scene starts; every frame, and once more when it
// goes, writes them all back and flushes the store; shows the balance. Pays rewarded-ad rewards (a
// reward still waiting for its delay when the wallet goes is paid as it goes) and shows the
// no-reward notice.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"

namespace game {

class MoneySave : public engine::Component {
  public:
    static constexpr int kSlots = 37;
    static engine::Ref<MoneySave> save;

    std::int32_t pox = 0;
    std::int32_t ind1 = 0;
    std::int32_t ind2 = 0;
    std::int32_t ind3 = 0;
    std::int32_t ind4 = 0;
    std::array<std::int32_t, kSlots> sum{};
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::SceneObject> rewardpanel;

    MoneySave();

    void ShowRewardedAd();
    void Reward();
    void RewardUnsucces();

    // Adds `amount` to the balance, held at the limits of a 32-bit balance instead of wrapping:
    // every payment into the wallet goes through here.
    void pay(std::int32_t amount) { pox = added(pox, amount); }
    static std::int32_t added(std::int32_t balance, std::int32_t amount);

    void awake() override;
    void start() override;
    void update() override;
    // The last store: what was paid since the last frame's store is kept, and so is every reward
    // still waiting for its delay.
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<MoneySave>& b);

    // The preference key of pickup slot N: "aaa" for 0, "aaa1" ... "aaa36".
    static std::string slotKey(int slot);

  private:
    void RewardInvoke();
    engine::Routine pan();
    void storeFlags(engine::PrefsStore& prefs);

    // "ind1" to "ind4", "aaa" to "aaa36", then "Int": looked up in the store once, not every frame.
    std::vector<engine::PrefsStore::Key> keys_;
    bool loaded_ = false;  // the start hook ran: until then there is nothing of the store's to write back
    // Rewards asked for whose delayed payment has not run yet: earned, so paid when the wallet goes
    // first (a level change, a quit) rather than ended with its delayed calls.
    int owed_ = 0;
    // The balance text as last formatted, and from what.
    std::string shown_;
    std::int32_t shownPox_ = 0;
    std::string shownSeparator_;
    bool shownValid_ = false;
};

}  // namespace game
