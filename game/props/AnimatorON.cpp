/*
 * Looks up the object's Animator once and disables it; any trigger entry enables it for good.
 */
#include "game/props/AnimatorON.h"

#include "engine/core/SceneObject.h"

namespace game {

void AnimatorON::start() {
    anim = object().getComponent<engine::Animator>();
    if (anim) anim->setEnabled(false);
}

void AnimatorON::onTriggerEnter(engine::Collider&) {
    if (anim) anim->setEnabled(true);
}

}  // namespace game
