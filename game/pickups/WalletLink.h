#pragma once
// The wallet component of a pickup's or counter's wallet object, found once and kept: looked up
// again only when the object reference changes or the wallet it found is gone.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/MoneySave.h"

namespace game {

class WalletLink {
  public:
    // The wallet on `object`, or null when there is none.
    MoneySave* get(const engine::Ref<engine::SceneObject>& object) {
        engine::SceneObject* o = object.get();
        if (o != from_ || !wallet_) {
            from_ = o;
            wallet_ = o ? o->getComponent<MoneySave>() : nullptr;
        }
        return wallet_.get();
    }

  private:
    const engine::SceneObject* from_ = nullptr;  // compared only, never followed
    engine::Ref<MoneySave> wallet_;
};

}  // namespace game
