/*
 * Sells one vehicle per counter against the wallet found on obj. The template passes price and
 * flag into buy, and the same flag later tells removeIfBought to take the counter away.
 */
#include "game/pickups/BuyCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/ads/Ad.h"

namespace game {

void BuyCounterBase::start() {
    if (BuyButton) BuyButton->setActive(false);
    if (panel) panel->setActive(false);
}

void BuyCounterBase::showButtonFor(engine::Collider& other, bool show) {
    if (other.object().compareTag("Player") && BuyButton) BuyButton->setActive(show);
}

// Called from update, so a counter whose flag was already set when the scene loaded goes too,
// without a purchase.
void BuyCounterBase::removeIfBought(std::int32_t MoneySave::*flag) {
    MoneySave* w = wallet_.get(obj);
    if (w && w->*flag == 1) world().destroy(object());
}

void BuyCounterBase::buy(std::int32_t price, std::int32_t MoneySave::*flag) {
    MoneySave* w = wallet_.get(obj);
    if (!w) return;
    // Having exactly the price is enough: at a price of 5000, a balance of 5000 buys and leaves 0,
    // while 4999 is refused.
    if (w->pox < price) {
        if (panel) panel->setActive(true);
        startRoutine(pan());
        return;
    }
    if (Ad* ad = Ad::ad.get()) ad->Ad_NoSkip_Orvane();
    w->pox -= price;
    w->*flag = 1;
    if (BuyButton) BuyButton->setActive(false);
    // The notice of a refused try may still show, and its timed hide goes with the counter.
    if (panel) panel->setActive(false);
    if (Audio) {
        if (auto* sound = Audio->getComponent<engine::AudioSource>()) sound->Play();
    }
    world().destroy(object());
}

engine::Routine BuyCounterBase::pan() {
    co_await engine::WaitForSeconds{1.0f};
    if (panel) panel->setActive(false);
}

}  // namespace game
