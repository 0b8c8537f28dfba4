/*
 * Places a stick on the screen, tracks the pointer that holds it and turns that pointer's offset
 * into two axis values. The hold lasts across frames by pointer id, because the pointer list
 * itself changes from frame to frame.
 */
#include "engine/input/OnScreenStick.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// Reference pixels of a 1280x720 screen, scaled as the retained widgets are.
constexpr float kRadius = 75;
constexpr float kFromSide = 150;
constexpr float kFromBottom = 230;
// A press this far from the centre (in radii) still grabs the stick.
constexpr float kGrabReach = 1.4f;
constexpr float kDeadZone = 0.08f;
}  // namespace

OnScreenStick::OnScreenStick(std::string horizontalAxis, std::string verticalAxis, StickSide side)
    : horizontalAxis_(std::move(horizontalAxis)), verticalAxis_(std::move(verticalAxis)), side_(side) {}

StickPlace OnScreenStick::place(StickSide side, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    // The smaller ratio keeps the base round and in proportion. At 1920x1080 the scale is 1.5, so
    // a left stick has its centre at (225, 735) and a radius of 112.5.
    const float s = std::min(w / 1280.0f, h / 720.0f);
    const float x = side == StickSide::Left ? kFromSide * s : w - kFromSide * s;
    return {{x, h - kFromBottom * s}, kRadius * s};
}

void OnScreenStick::update(const std::vector<Pointer>& pointers, int screenWidth, int screenHeight,
                           std::vector<std::int64_t>& taken) {
    place_ = place(side_, screenWidth, screenHeight);
    const Pointer* mine = nullptr;
    if (pointer_) {
        for (const Pointer& p : pointers) {
            if (p.id == *pointer_) mine = &p;
        }
        // A pointer that is gone from the list counts as let go, just like one that came up.
        if (!mine || !mine->held) {
            pointer_.reset();
            mine = nullptr;
        }
    }
    if (!pointer_) {
        for (const Pointer& p : pointers) {
            // Only a fresh press grabs, so a finger that slides onto the base from elsewhere does
            // not.
            if (!p.pressed || !p.held || std::find(taken.begin(), taken.end(), p.id) != taken.end()) continue;
            if (glm::length(p.position - place_.center) <= place_.radius * kGrabReach) {
                pointer_ = p.id;
                mine = &p;
                break;
            }
        }
    }
    if (!mine) {
        value_ = {0, 0};
        return;
    }
    taken.push_back(mine->id);
    glm::vec2 offset = (mine->position - place_.center) / std::max(place_.radius, 1e-3f);
    if (glm::length(offset) > 1) offset = glm::normalize(offset);
    // There is no rescaling past the dead zone: the value steps from 0 to about 0.08 at its edge.
    if (glm::length(offset) < kDeadZone) offset = {0, 0};
    // Screen y grows downwards, the axis upwards.
    value_ = {offset.x, -offset.y};
}

}  // namespace engine
