#pragma once
// Shows a horse's mount control while the player stands in the horse's trigger volume.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class HorseControl : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> sit;  // the mount control

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<HorseControl>& b) { b.field("sit", &HorseControl::sit); }
};

}  // namespace game
