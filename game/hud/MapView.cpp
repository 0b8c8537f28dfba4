#include "game/hud/MapView.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr float kRadians = 3.14159265f / 180.0f;
}

MapView::MapView(const engine::UiRect& rect, glm::vec2 middle, float headingDegrees, float scale)
    : rect_(rect),
      middle_(middle),
      // Headings turn from north towards east: 90 degrees is +x.
      up_(std::sin(headingDegrees * kRadians), std::cos(headingDegrees * kRadians)),
      right_(up_.y, -up_.x),
      scale_(scale) {}

glm::vec2 MapView::toScreen(glm::vec2 ground) const {
    const glm::vec2 d = ground - middle_;
    return centre() + glm::vec2(glm::dot(d, right_), -glm::dot(d, up_)) * scale_;
}

glm::vec2 MapView::direction(float headingDegrees) const {
    const glm::vec2 d(std::sin(headingDegrees * kRadians), std::cos(headingDegrees * kRadians));
    return {glm::dot(d, right_), -glm::dot(d, up_)};
}

void MapView::groundBounds(glm::vec2& low, glm::vec2& high) const {
    // Half the rectangle's diagonal covers it at any turn.
    const float reach = 0.5f * std::sqrt(rect_.w * rect_.w + rect_.h * rect_.h) / std::max(scale_, 1e-6f);
    low = middle_ - reach;
    high = middle_ + reach;
}

float MapView::stepped(float headingDegrees, float step) {
    const float steps = std::round(headingDegrees / step);
    const float turn = std::round(360.0f / step);
    return std::fmod(std::fmod(steps, turn) + turn, turn) * step;
}

MapView MapView::snapped() const {
    // Where the ground's origin lands, taken to the nearest whole pixel, and the middle that puts
    // it there.
    const glm::vec2 origin = toScreen({0, 0});
    const glm::vec2 off =
        (glm::round(origin) - centre()) / scale_;  // (right, -up) of the origin from the middle
    MapView out = *this;
    out.middle_ = -(right_ * off.x - up_ * off.y);
    return out;
}

bool MapView::pin(glm::vec2& screen, float inset) const {
    const glm::vec2 c = centre();
    const glm::vec2 half(std::max(rect_.w / 2 - inset, 0.0f), std::max(rect_.h / 2 - inset, 0.0f));
    const glm::vec2 d = screen - c;
    const float over =
        std::max(std::abs(d.x) / std::max(half.x, 1e-6f), std::abs(d.y) / std::max(half.y, 1e-6f));
    if (!(over > 1)) return false;
    screen = c + d / over;
    return true;
}

}  // namespace game
