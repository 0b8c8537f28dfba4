#pragma once
// Holds a prop's animation still until something first enters its trigger, then lets it run.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"

namespace game {

class AnimatorON : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;  // found at start on the same object

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
