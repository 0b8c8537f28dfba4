/*
 * Pays for a touched pickup and records its slot in the wallet, which update then reads to remove
 * pickups already taken.
 */
#include "game/pickups/MoneyPickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/state/MoneySave.h"

namespace game {

namespace {
constexpr float kRemoveDelay = 0.1f;
constexpr std::int32_t kValue = 1000;
}  // namespace

void MoneyPickupBase::collect(engine::Collider& other, int slot) {
    if (!other.object().compareTag("Target")) return;
    MoneySave* w = wallet_.get(obj);
    if (!w) return;
    // The wallet was found on obj, so obj is known to be set here.
    if (auto* coin = obj->getComponent<engine::AudioSource>()) coin->Play();
    w->sum[slot] = 1;
    w->pay(kValue);
    world().destroy(object(), kRemoveDelay);
}

void MoneyPickupBase::rise(engine::Collider& other) {
    if (!other.object().compareTag("Target")) return;
    // Up in the pickup's own axes, by the physics step of this call.
    const glm::vec3 down{0, -1, 0};
    // Negating down gives up. At speed 13, a step of 0.02 s lifts the pickup by 0.26 units.
    transform().translate(-down * speed * world().time().deltaTime(), engine::Space::Self);
}

void MoneyPickupBase::removeIfCollected(int slot) {
    MoneySave* w = wallet_.get(obj);
    if (w && w->sum[slot] == 1) world().destroy(object(), kRemoveDelay);
}

}  // namespace game
