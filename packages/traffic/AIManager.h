#pragma once
// The traffic package's AI manager: one per gameplay scene, reached through `instance`; knows the
// player it keeps traffic around, and counts the live traffic vehicles and people.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class AIManager : public engine::Component {
  public:
    static engine::Ref<AIManager> instance;

    engine::Ref<engine::SceneObject> player;
    int vehicleCount = 0;
    int personCount = 0;

    void awake() override { instance = this; }
    static void reflect(engine::TypeBuilder<AIManager>& b) {
        b.field("player", &AIManager::player)
            .field("vehicleCount", &AIManager::vehicleCount)
            .field("personCount", &AIManager::personCount);
    }
};

}  // namespace packages
