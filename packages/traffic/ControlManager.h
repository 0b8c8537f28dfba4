#pragma once
// The traffic package's control manager: one per gameplay scene, reached through `instance`; says
// how the player steers (1 mouse, 2 touch).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace packages {

class ControlManager : public engine::Component {
  public:
    static constexpr int kMouse = 1;
    static constexpr int kTouch = 2;
    static engine::Ref<ControlManager> instance;

    int controlMode = kMouse;

    void awake() override { instance = this; }
    static void reflect(engine::TypeBuilder<ControlManager>& b) {
        b.field("controlMode", &ControlManager::controlMode);
    }
};

}  // namespace packages
