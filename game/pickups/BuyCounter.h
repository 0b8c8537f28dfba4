#pragma once
// A vehicle purchase counter: while the player stands in it, its buy button shows; buying takes
// the price from the wallet, sets the vehicle's flag, plays the purchase sound and removes the
// counter (and what it holds back). Too little money shows a notice for 1 s. The four counters
// differ only in price and flag.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pickups/WalletLink.h"
#include "game/state/MoneySave.h"

namespace game {

// What every counter does, given its price and flag; the class template supplies them.
class BuyCounterBase : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> BuyButton;
    engine::Ref<engine::SceneObject> obj;  // the wallet object
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::SceneObject> Audio;

    void start() override;

  protected:
    void buy(std::int32_t price, std::int32_t MoneySave::*flag);
    void removeIfBought(std::int32_t MoneySave::*flag);
    void showButtonFor(engine::Collider& other, bool show);

    template <class T>
    static void reflectCounter(engine::TypeBuilder<T>& b) {
        b.field("BuyButton", &BuyCounterBase::BuyButton)
            .field("obj", &BuyCounterBase::obj)
            .field("panel", &BuyCounterBase::panel)
            .field("Audio", &BuyCounterBase::Audio)
            .method("Buy", &T::Buy);
    }

  private:
    engine::Routine pan();
    WalletLink wallet_;
};

template <std::int32_t Price, std::int32_t MoneySave::*Flag>
class BuyCounter : public BuyCounterBase {
  public:
    static constexpr std::int32_t kPrice = Price;

    void Buy() { buy(Price, Flag); }
    void update() override { removeIfBought(Flag); }
    void onTriggerEnter(engine::Collider& other) override { showButtonFor(other, true); }
    void onTriggerExit(engine::Collider& other) override { showButtonFor(other, false); }

    static void reflect(engine::TypeBuilder<BuyCounter>& b) { reflectCounter(b); }
};

using buyMoto = BuyCounter<5000, &MoneySave::ind1>;
using buyRetro1 = BuyCounter<10000, &MoneySave::ind2>;
using buyRetro2 = BuyCounter<15000, &MoneySave::ind3>;
using buyship = BuyCounter<7000, &MoneySave::ind4>;

}  // namespace game
