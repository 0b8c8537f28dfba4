/*
 * Translates pad buttons into key names and raw stick readings into values in the unit disc.
 */
#include "engine/input/sdl/PadMapping.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

std::optional<std::string_view> PadMapping::keyFor(PadButton button) {
    switch (button) {
        case PadButton::South:
            return "space";
        case PadButton::West:
            return "e";
        case PadButton::East:
        case PadButton::Start:
            return "escape";
        default:
            return std::nullopt;
    }
}

// The dead zone is round, so direction is kept. A reading of 0.6 along one axis gives (0.6 - 0.2)
// / 0.8 = 0.5; the min() caps corners beyond length 1.
glm::vec2 PadMapping::stick(std::int16_t rawX, std::int16_t rawY) {
    glm::vec2 v{static_cast<float>(rawX) / 32767.0f, -static_cast<float>(rawY) / 32767.0f};
    const float len = glm::length(v);
    if (len <= kDeadZone) return {0, 0};
    const float scaled = std::min(1.0f, (len - kDeadZone) / (1.0f - kDeadZone));
    return v / len * scaled;
}

}  // namespace engine
