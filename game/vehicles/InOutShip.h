#pragma once
// Shows the ship's get-in control while a ship's boarding point (a collider tagged
// "HandleTrigger2") touches this trigger, and hides it when that collider leaves.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class InOutShip : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> GetIn;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<InOutShip>& b) { b.field("GetIn", &InOutShip::GetIn); }
};

}  // namespace game
