/*
 * Tests and picks ground points in the paddock's own frame, so the object's transform decides
 * where the fence lies and how it is turned.
 */
#include "packages/horse/Paddock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace packages {

bool Paddock::contains(glm::vec3 world) const {
    const glm::vec3 local = transform().inverseTransformPoint(world);
    return std::abs(local.x) <= size.x / 2 && std::abs(local.z) <= size.z / 2;
}

glm::vec3 Paddock::randomPoint(std::mt19937& rng, float margin) const {
    // Size 10 and margin 1.5 give a half-width of 3.5; a margin past 5 would go negative and is
    // held at 0.
    const float hx = std::max(0.0f, size.x / 2 - margin);
    const float hz = std::max(0.0f, size.z / 2 - margin);
    std::uniform_real_distribution<float> x(-hx, hx);
    std::uniform_real_distribution<float> z(-hz, hz);
    return transform().transformPoint({x(rng), 0.0f, z(rng)});
}

}  // namespace packages
