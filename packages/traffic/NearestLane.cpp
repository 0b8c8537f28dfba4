/*
 * Tries every link and keeps the one whose lane, shifted aside by the offset, passes closest to
 * the point; link stays -1 when the graph is unusable or empty.
 */
#include "packages/traffic/NearestLane.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

namespace packages {

NearestLane NearestLane::of(TrafficLanes& lanes, glm::vec3 point) {
    NearestLane best;
    if (!lanes.usable()) return best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int l = 0; l < lanes.linkCount(); ++l) {
        // Clamped, so a point beyond an end maps to that end.
        const float along =
            std::clamp(glm::dot(point - lanes.linkStart(l), lanes.direction(l)), 0.0f, lanes.length(l));
        const glm::vec3 at = lanes.linkStart(l) + lanes.direction(l) * along + lanes.right(l) * lanes.laneOffset;
        const float d = glm::distance(at, point);
        if (d < bestDistance) {
            bestDistance = d;
            best.link = l;
            best.distance = along;
        }
    }
    return best;
}

}  // namespace packages
