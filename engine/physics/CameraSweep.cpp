#include "engine/physics/CameraSweep.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsSystem.h"

namespace engine {

glm::vec3 CameraSweep::place(const PhysicsSystem& physics, glm::vec3 pivot, glm::vec3 wanted, float radius,
                             LayerMask mask, std::span<const BodyId> ignore, float dt) {
    const glm::vec3 arm = wanted - pivot;
    const float length = glm::length(arm);
    if (!(length > 0) || !std::isfinite(length) || !(radius > 0)) {
        reset();
        return wanted;
    }
    const auto hit = physics.sphereSweep(pivot, wanted, radius, mask, ignore);
    if (!hit && clear_) return wanted;

    // How far from the pivot the way lets the camera stand: in front of a hit at once, back out
    // towards the whole arm by easing.
    const float allowed = hit ? std::clamp(hit->distance, 0.0f, length) : length;
    if (clear_ || allowed <= reach_) {
        reach_ = allowed;
    } else if (dt > 0) {
        reach_ = allowed + (reach_ - allowed) * std::exp(-dt / kEaseOutTime);
    }
    reach_ = std::min(reach_, length);
    if (!hit && length - reach_ < 1e-3f) {  // out to within a millimetre: clear
        reset();
        return wanted;
    }
    clear_ = false;
    pull_ = length - reach_;
    return pivot + arm * (reach_ / length);
}

}  // namespace engine
