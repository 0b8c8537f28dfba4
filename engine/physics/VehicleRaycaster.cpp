#include "engine/physics/VehicleRaycaster.h"

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A ray that meets one of the vehicle's own colliders goes on past it, a few times at most.
constexpr int kMaxPassThrough = 4;
constexpr float kPastHit = 1e-3f;
}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    const glm::vec3 start(from.x(), from.y(), from.z());
    const glm::vec3 delta = glm::vec3(to.x(), to.y(), to.z()) - start;
    const float length = glm::length(delta);
    if (length <= 0.0f) return nullptr;
    const glm::vec3 dir = delta / length;
    float travelled = 0.0f;
    for (int i = 0; i <= kMaxPassThrough && travelled < length; ++i) {
        const auto hit = world_.raycast(start + dir * travelled, dir, length - travelled, kAllLayers, false);
        if (!hit) return nullptr;
        const float at = travelled + hit->distance;
        if (own_.valid() && world_.desc(hit->collider).body == own_) {
            travelled = at + kPastHit;
            continue;
        }
        result.m_hitPointInWorld.setValue(hit->point.x, hit->point.y, hit->point.z);
        result.m_hitNormalInWorld.setValue(hit->normal.x, hit->normal.y, hit->normal.z);
        result.m_distFraction = at / length;
        // The raycast vehicle treats every ground as fixed; it needs only a non-null answer.
        return this;
    }
    return nullptr;
}

}  // namespace engine
