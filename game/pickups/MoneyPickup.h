#pragma once
// A money pickup: when the player's "Target" collider touches it, plays the coin sound, marks its
// slot collected in the wallet, pays 1000 and goes 0.1 s later, rising while the touch lasts. A
// pickup whose slot is already collected goes as soon as its scene runs. The 37 pickup classes
// differ only in their slot: `money` is slot 0, `moneyN` slot N.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pickups/WalletLink.h"

namespace game {

// What every pickup does, given its slot; the class template below only supplies the slot.
class MoneyPickupBase : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> obj;  // the wallet object: wallet and coin sound

  protected:
    void collect(engine::Collider& other, int slot);
    void rise(engine::Collider& other);
    void removeIfCollected(int slot);

  private:
    WalletLink wallet_;
    float speed = 13;
};

template <int Slot>
class MoneyPickup : public MoneyPickupBase {
  public:
    static constexpr int kSlot = Slot;

    void start() override {}
    void update() override { removeIfCollected(Slot); }
    void onTriggerEnter(engine::Collider& other) override { collect(other, Slot); }
    void onTriggerStay(engine::Collider& other) override { rise(other); }

    static void reflect(engine::TypeBuilder<MoneyPickup>& b) { b.field("obj", &MoneyPickupBase::obj); }
};

}  // namespace game
