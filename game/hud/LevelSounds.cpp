/*
 * Plays the door's sound in any scene, then the ambience only when the active scene's name equals
 * ambienceScene. A missing object or audio source just leaves its sound out, and without an active
 * scene the ambience stays silent.
 */
#include "game/hud/LevelSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace game {

void LevelSounds::start() {
    if (engine::SceneObject* d = door.get()) {
        if (auto* s = d->getComponent<engine::AudioSource>()) s->Play();
    }
    const engine::Scene* active = world().activeScene();
    engine::SceneObject* a = ambience.get();
    if (!a || !active || active->name() != ambienceScene) return;
    if (auto* s = a->getComponent<engine::AudioSource>()) s->Play();
}

void LevelSounds::reflect(engine::TypeBuilder<LevelSounds>& b) {
    b.field("door", &LevelSounds::door)
        .field("ambience", &LevelSounds::ambience)
        .field("ambienceScene", &LevelSounds::ambienceScene);
}

}  // namespace game
