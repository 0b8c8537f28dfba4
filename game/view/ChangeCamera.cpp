/*
 * Polls the player's UserControl each frame and applies one of two sets of camera distance, height
 * and control visibility. The values are written again every time, so a change made to them
 * elsewhere lasts only until the next update.
 */
#include "game/view/ChangeCamera.h"

#include "packages/character/UserControl.h"

namespace game {

void ChangeCamera::start() {
    // cam is not a reflected field, so it is looked up here, on this same object. If it stays
    // empty, Change1 and Change2 do nothing, the controls included.
    cam = object().getComponent<PlayerCamera>();
    if (jump) jump->setActive(true);
    if (horsepanel) horsepanel->setActive(false);
}

void ChangeCamera::update() {
    if (!Player) return;
    auto* walking = Player->getComponent<packages::UserControl>();
    if (!walking) return;
    if (!walking->enabled())
        Change1();
    else
        Change2();
}

// The early returns make a chain: without jump, horsepanel is left as it is.
void ChangeCamera::Change1() {
    if (!cam) return;
    cam->cameraDistance = 3.5f;
    cam->targetOffset.y = 0.25f;
    if (!jump) return;
    jump->setActive(false);
    if (!horsepanel) return;
    horsepanel->setActive(true);
}

void ChangeCamera::Change2() {
    if (!cam) return;
    cam->cameraDistance = 2.75f;
    cam->targetOffset.y = 1.5f;
    if (!jump) return;
    jump->setActive(true);
    if (!horsepanel) return;
    horsepanel->setActive(false);
}

}  // namespace game
