#include "game/state/MoneySave.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/NumberFormat.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ads/Ad.h"

namespace game {

engine::Ref<MoneySave> MoneySave::save;

namespace {
// Built once: the wallet stores every slot every frame.
const std::array<std::string, MoneySave::kSlots>& slotKeys() {
    static const auto keys = [] {
        std::array<std::string, MoneySave::kSlots> k;
        for (int slot = 0; slot < MoneySave::kSlots; ++slot) k[slot] = MoneySave::slotKey(slot);
        return k;
    }();
    return keys;
}
}  // namespace

std::string MoneySave::slotKey(int slot) {
    return slot == 0 ? "aaa" : "aaa" + std::to_string(slot);
}

void MoneySave::awake() {
    save = this;
}

void MoneySave::start() {
    engine::PrefsStore& prefs = service<engine::PrefsStore>();
    ind1 = prefs.getInt("ind1", 0);
    ind2 = prefs.getInt("ind2", 0);
    ind3 = prefs.getInt("ind3", 0);
    ind4 = prefs.getInt("ind4", 0);
    pox = prefs.getInt("Int", 0);
    for (int slot = 0; slot < kSlots; ++slot) sum[slot] = prefs.getInt(slotKeys()[slot], 0);
    if (rewardpanel) rewardpanel->setActive(false);
}

void MoneySave::update() {
    engine::PrefsStore& prefs = service<engine::PrefsStore>();
    prefs.setInt("ind1", ind1);
    prefs.setInt("ind2", ind2);
    prefs.setInt("ind3", ind3);
    prefs.setInt("ind4", ind4);
    for (int slot = 0; slot < kSlots; ++slot) prefs.setInt(slotKeys()[slot], sum[slot]);
    if (Text) Text->text = engine::NumberFormat::grouped(pox, service<engine::Platform>().groupSeparator());
    prefs.setInt("Int", pox);
    prefs.flush();
}

void MoneySave::ShowRewardedAd() {
    if (Ad* ad = Ad::ad.get()) ad->AdReward();
}

void MoneySave::Reward() {
    invoke("RewardInvoke", 0.6f);
}

void MoneySave::RewardInvoke() {
    pox += 1000;
    if (auto* coin = object().getComponent<engine::AudioSource>()) coin->Play();
}

void MoneySave::RewardUnsucces() {
    if (rewardpanel) rewardpanel->setActive(true);
    startRoutine(pan());
}

engine::Routine MoneySave::pan() {
    co_await engine::WaitForSeconds{1.0f};
    if (rewardpanel) rewardpanel->setActive(false);
}

void MoneySave::reflect(engine::TypeBuilder<MoneySave>& b) {
    b.field("pox", &MoneySave::pox)
        .field("ind1", &MoneySave::ind1)
        .field("ind2", &MoneySave::ind2)
        .field("ind3", &MoneySave::ind3)
        .field("ind4", &MoneySave::ind4)
        .field("sum", &MoneySave::sum)
        .field("Text", &MoneySave::Text)
        .field("rewardpanel", &MoneySave::rewardpanel)
        .method("ShowRewardedAd", &MoneySave::ShowRewardedAd)
        .method("Reward", &MoneySave::Reward)
        .method("RewardUnsucces", &MoneySave::RewardUnsucces)
        .method("RewardInvoke", &MoneySave::RewardInvoke);
}

}  // namespace game
