#pragma once
// The wallet: the balance and every progress flag (four vehicles bought, 37 pickups collected).
// Loads them from the preference store when its scene starts; every frame writes them all back,
// flushes the store and shows the balance. Pays rewarded-ad rewards and shows the no-reward notice.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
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

    void ShowRewardedAd();
    void Reward();
    void RewardUnsucces();

    void awake() override;
    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<MoneySave>& b);

    // The preference key of pickup slot N: "aaa" for 0, "aaa1" ... "aaa36".
    static std::string slotKey(int slot);

  private:
    void RewardInvoke();
    engine::Routine pan();
};

}  // namespace game
