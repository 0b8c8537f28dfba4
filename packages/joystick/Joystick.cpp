/*
 * Puts a stick on the input service while the component is enabled and takes it off again, with 0
 * in stick_ meaning that none is held.
 */
#include "packages/joystick/Joystick.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace packages {

float Joystick::axis(const engine::Input& input, std::string_view name) {
    return input.getAxis(name);
}

void Joystick::onEnable() {
    if (auto* input = findService<engine::Input>())
        stick_ = input->addStick(horizontalAxis, verticalAxis, side);
}

void Joystick::onDisable() {
    if (auto* input = findService<engine::Input>(); input && stick_) input->removeStick(stick_);
    stick_ = 0;
}

}  // namespace packages
