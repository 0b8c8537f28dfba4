#pragma once
// Plays a prop's sound from its start each time something enters its trigger.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AudioON : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
