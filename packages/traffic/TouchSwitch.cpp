/*
 * Polls the last used input device each frame and, when it changes, shows or hides the on-screen
 * sticks and sets the control manager's mode to match.
 */
#include "packages/traffic/TouchSwitch.h"

#include "engine/core/World.h"
#include "packages/traffic/ControlManager.h"

namespace packages {

void TouchSwitch::start() {
    device_ = service<engine::Input>().lastDevice();
    // The scene's own steering stands until the player shows what they play with.
    if (engine::SceneObject* s = sticks.get()) s->setActive(device_ == engine::InputDevice::Touch);
    if (device_ == engine::InputDevice::Touch) apply(true);
}

void TouchSwitch::update() {
    const engine::InputDevice now = service<engine::Input>().lastDevice();
    // Acting only on a change leaves a mode set elsewhere alone until the player switches device.
    if (now == device_) return;
    device_ = now;
    apply(now == engine::InputDevice::Touch);
}

void TouchSwitch::apply(bool touch) {
    if (engine::SceneObject* s = sticks.get()) s->setActive(touch);
    if (ControlManager* control = ControlManager::instance.get())
        control->controlMode = touch ? ControlManager::kTouch : ControlManager::kMouse;
}

}  // namespace packages
