/*
 * Moves the wallet between its public fields and the preference store through one key table, built
 * in the constructor and addressed by fixed offsets. The start hook has to fill the fields before
 * the first update, because every update writes them back over the stored values. A reward goes
 * from Reward() through a delayed call to RewardInvoke(), and owed_ counts those still in flight
 * so that onDestroy() can pay them.
 */
#include "game/state/MoneySave.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/NumberFormat.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ads/Ad.h"

namespace game {

engine::Ref<MoneySave> MoneySave::save;

namespace {
// Where each key sits in keys_.
constexpr int kFlagKeys = 4;
constexpr int kFirstSlotKey = kFlagKeys;
// 4 + 37 = 41, the last index, so the table holds 42 keys.
constexpr int kBalanceKey = kFirstSlotKey + MoneySave::kSlots;
}  // namespace

// The order of insertion has to match the offsets above: flags, then slots, then the balance.
MoneySave::MoneySave() {
    keys_.reserve(kBalanceKey + 1);
    for (const char* flag : {"ind1", "ind2", "ind3", "ind4"}) keys_.emplace_back(flag);
    for (int slot = 0; slot < kSlots; ++slot) keys_.emplace_back(slotKey(slot));
    keys_.emplace_back("Int");
}

std::string MoneySave::slotKey(int slot) {
    // Slot 0 carries no digit. Progress is stored under these exact strings, so a changed spelling
    // would read back as 0.
    return slot == 0 ? "aaa" : "aaa" + std::to_string(slot);
}

std::int32_t MoneySave::added(std::int32_t balance, std::int32_t amount) {
    // Widened before adding, so the sum itself cannot overflow: 2147483000 + 1000 gives
    // 2147484000, which is then held at 2147483647.
    const std::int64_t sum = std::int64_t{balance} + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

void MoneySave::awake() {
    save = this;
}

void MoneySave::start() {
    engine::PrefsStore& prefs = service<engine::PrefsStore>();
    ind1 = prefs.getInt(keys_[0], 0);
    ind2 = prefs.getInt(keys_[1], 0);
    ind3 = prefs.getInt(keys_[2], 0);
    ind4 = prefs.getInt(keys_[3], 0);
    pox = prefs.getInt(keys_[kBalanceKey], 0);
    for (int slot = 0; slot < kSlots; ++slot) sum[slot] = prefs.getInt(keys_[kFirstSlotKey + slot], 0);
    // Set only after every field is read, since it allows onDestroy() to write them back.
    loaded_ = true;
    if (rewardpanel) rewardpanel->setActive(false);
}

void MoneySave::storeFlags(engine::PrefsStore& prefs) {
    prefs.setInt(keys_[0], ind1);
    prefs.setInt(keys_[1], ind2);
    prefs.setInt(keys_[2], ind3);
    prefs.setInt(keys_[3], ind4);
    for (int slot = 0; slot < kSlots; ++slot) prefs.setInt(keys_[kFirstSlotKey + slot], sum[slot]);
}

void MoneySave::update() {
    engine::PrefsStore& prefs = service<engine::PrefsStore>();
    storeFlags(prefs);
    if (engine::Text* text = Text.get()) {
        // Formatted again only when the balance or the separator changed; shown every frame.
        const std::string& separator = service<engine::Platform>().groupSeparator();
        // Without shownValid_, a first balance of 0 with an empty separator would match the
        // initial values and leave the text blank.
        if (!shownValid_ || shownPox_ != pox || shownSeparator_ != separator) {
            shown_ = engine::NumberFormat::grouped(pox, separator);
            shownPox_ = pox;
            shownSeparator_ = separator;
            shownValid_ = true;
        }
        text->text = shown_;
    }
    prefs.setInt(keys_[kBalanceKey], pox);
    prefs.flush();
}

void MoneySave::onDestroy() {
    // A payment that lands after this frame's update (a delayed reward, a pickup touched in a late
    // fixed step) would otherwise go with the wallet: the scene changes or the game quits before
    // the next update. A wallet that never loaded holds nothing of the store's and writes nothing.
    if (!loaded_) return;
    // Paid before the balance is stored below: with two rewards waiting, 2000 is added first.
    for (; owed_ > 0; --owed_) pay(1000);
    engine::PrefsStore& prefs = service<engine::PrefsStore>();
    storeFlags(prefs);
    prefs.setInt(keys_[kBalanceKey], pox);
    prefs.flush();
}

void MoneySave::ShowRewardedAd() {
    if (Ad* ad = Ad::ad.get()) ad->AdReward();
}

void MoneySave::Reward() {
    // Counted before the delay starts, so a wallet destroyed within the 0.6 seconds still knows of
    // it.
    ++owed_;
    invoke("RewardInvoke", 0.6f);
}

void MoneySave::RewardInvoke() {
    // Taken off the count as it is paid, so onDestroy() does not pay it twice.
    if (owed_ > 0) --owed_;
    pay(1000);
    if (auto* coin = object().getComponent<engine::AudioSource>()) coin->Play();
}

void MoneySave::RewardUnsucces() {
    if (rewardpanel) rewardpanel->setActive(true);
    startRoutine(pan());
}

engine::Routine MoneySave::pan() {
    co_await engine::WaitForSeconds{1.0f};
    // Checked again because the panel may have gone during the wait.
    if (rewardpanel) rewardpanel->setActive(false);
}

// Reward() reaches RewardInvoke by its name as a string, so the two spellings have to change
// together.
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
        .privateMethod("RewardInvoke", &MoneySave::RewardInvoke);
}

}  // namespace game
