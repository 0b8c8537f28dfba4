/*
 * Holds at most one stick in the input service, with its id in stick_: enabling adds it at once,
 * each update then adds or removes it as the canvas shows or hides, and disabling drops it.
 */
#include "packages/joystick/Joystick.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasOrder.h"

namespace packages {

float Joystick::axis(const engine::Input& input, std::string_view name) {
    return input.getAxis(name);
}

void Joystick::addStick() {
    // Zero means no stick is held, which lets update call this every frame without adding a
    // second.
    if (auto* input = findService<engine::Input>(); input && !stick_)
        stick_ = input->addStick(horizontalAxis, verticalAxis, side);
}

void Joystick::removeStick() {
    if (auto* input = findService<engine::Input>(); input && stick_) input->removeStick(stick_);
    stick_ = 0;
}

void Joystick::onEnable() {
    if (!engine::CanvasOrder::hidden(object())) addStick();
}

void Joystick::onDisable() {
    removeStick();
}

void Joystick::update() {
    if (engine::CanvasOrder::hidden(object()))
        removeStick();
    else
        addStick();
}

}  // namespace packages
