/*
 * Runs a clock that wraps at periodSeconds and enables the object's shape during the first
 * flashSeconds of each cycle. A period of zero or less keeps the shape showing.
 */
#include "game/look/Glint.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

bool Glint::showsAt(float t, float period, float flash) {
    if (period <= 0) return true;
    return std::fmod(t, period) < flash;
}

void Glint::start() {
    const glm::vec3 p = transform().position();
    // The position picks the starting time: x 10 and z 0 give 3.7, which wraps to 0.1 in a period
    // of 1.8, inside the flash.
    if (periodSeconds > 0) time_ = std::fmod(std::abs(p.x * 0.37f + p.z * 0.61f), periodSeconds);
}

void Glint::update() {
    const float dt = world().time().deltaTime();
    if (dt <= 0) return;
    time_ = periodSeconds > 0 ? std::fmod(time_ + dt, periodSeconds) : 0;
    auto* shape = object().getComponent<engine::ShapeRenderer>();
    const bool show = showsAt(time_, periodSeconds, flashSeconds);
    if (shape && shape->enabled() != show) shape->setEnabled(show);
}

void Glint::reflect(engine::TypeBuilder<Glint>& b) {
    b.field("periodSeconds", &Glint::periodSeconds).field("flashSeconds", &Glint::flashSeconds);
}

}  // namespace game
