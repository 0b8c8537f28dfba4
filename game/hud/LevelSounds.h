#pragma once
// The level's own sounds as it starts: the door the player came through and, in the levels that
// have one, the ambience loop. The music loop is an audio source of its own that plays on awake.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class LevelSounds : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> door;      // an audio source, played once at the start
    engine::Ref<engine::SceneObject> ambience;  // an audio source, looped in `ambienceScene`
    std::string ambienceScene = "City";

    void start() override;
    static void reflect(engine::TypeBuilder<LevelSounds>& b);
};

}  // namespace game
