/*
 * Turns and bobs an object by computing each frame's transform from the base kept at start, so
 * rounding doesn't pile up, but local moves made by others afterwards are overwritten.
 */
#include "game/look/Spin.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Spin::start() {
    baseRotation_ = transform().localRotation();
    basePosition_ = transform().localPosition();
}

void Spin::update() {
    const float dt = world().time().deltaTime();
    if (dt <= 0) return;
    angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
    time_ = std::fmod(time_ + dt, bobSeconds > 0 ? bobSeconds : 1.0f);
    transform().setLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)) * baseRotation_);
    // With the defaults, 0.4 seconds is a quarter cycle and the full 0.1 up; a bobSeconds of zero
    // or less means no bob.
    const float phase = bobSeconds > 0 ? time_ / bobSeconds : 0;
    transform().setLocalPosition(basePosition_ +
                                 glm::vec3(0, bob * std::sin(phase * 2 * std::numbers::pi_v<float>), 0));
}

void Spin::reflect(engine::TypeBuilder<Spin>& b) {
    b.field("degreesPerSecond", &Spin::degreesPerSecond)
        .field("bob", &Spin::bob)
        .field("bobSeconds", &Spin::bobSeconds);
}

}  // namespace game
