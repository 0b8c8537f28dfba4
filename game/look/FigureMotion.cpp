/*
 * Derives signed ground distance and a smoothed speed from successive positions of a transform,
 * and asks FigureBuilder whether the figure's bounding sphere is in view.
 */
#include "game/look/FigureMotion.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/look/FigureBuilder.h"

namespace game {

float FigureMotion::advance(const engine::Transform& t, float dt) {
    const glm::vec3 now = t.position();
    const glm::vec3 delta{now.x - last_.x, 0, now.z - last_.z};
    const bool first = !known_;
    last_ = now;
    known_ = true;
    const float length = glm::length(delta);
    // The position is already stored by now, so the next call measures from the new place; speed_
    // keeps its old value.
    if (first || length > kTeleport) return 0;
    const glm::vec3 ahead = t.forward();
    const float along = glm::dot(delta, glm::vec3(ahead.x, 0, ahead.z));
    // Sideways steps count as forward. Of 1 metre moved, the sign turns only when more than 0.5 of
    // it points backwards.
    const float moved = along < -0.5f * length ? -length : length;
    if (dt > 0) {
        const float k = 1.0f - std::exp(-dt * 10.0f);
        speed_ += (length / dt - speed_) * k;
    }
    return moved;
}

bool FigureMotion::seen(const engine::Component& figure) const {
    return FigureBuilder::seen(figure, figure.transform().position() + glm::vec3(0, height_, 0), radius_);
}

}  // namespace game
