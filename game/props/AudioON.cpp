#include "game/props/AudioON.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace game {

void AudioON::onTriggerEnter(engine::Collider&) {
    // Play restarts a sound still playing: each entry is heard from the beginning.
    if (auto* source = object().getComponent<engine::AudioSource>()) source->Play();
}

}  // namespace game
