#include "engine/physics/CharacterMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr int kSlides = 3;
// How far to either side of an edge met its faces are looked for, and from how far above: past the
// few hundredths by which a sweep's contact point, and a ray's hit on a large box, can lie off the
// face itself.
constexpr float kEdgeProbe = 0.06f;
constexpr float kFaceAbove = 0.2f;

}  // namespace

bool CharacterMotion::walkable(const glm::vec3& normal) const {
    return normal.y >= std::cos(glm::radians(settings_.maxSlopeDeg));
}

bool CharacterMotion::standsOn(const PhysicsWorld& world, const SweepHit& hit, glm::vec3 at, float highest,
                               uint32_t layerMask) const {
    if (walkable(hit.normal)) return true;
    // A kerb's edge under the round of the shape leans its normal; the faces on either side of
    // the point say whether it is ground (on a slope both are the slope), if no higher than a
    // kerb it may step up.
    glm::vec3 inward{at.x - hit.point.x, 0, at.z - hit.point.z};
    const float length = glm::length(inward);
    if (length < 1e-5f) return false;
    inward *= kEdgeProbe / length;
    for (const glm::vec3& side : {inward, -inward}) {
        const auto face =
            world.raycast(hit.point + side + kUp * kFaceAbove, -kUp, 2 * kFaceAbove, layerMask, false);
        if (face && walkable(face->normal) && face->point.y <= highest) return true;
    }
    return false;
}

glm::vec3 CharacterMotion::slide(const PhysicsWorld& world, ColliderId collider, Pose at, glm::vec3 walk,
                                 uint32_t layerMask) const {
    for (int i = 0; i < kSlides; ++i) {
        const float length = glm::length(walk);
        if (length < 1e-5f) break;
        const auto hit = world.sweepFrom(collider, at, walk, layerMask);
        if (!hit) {
            at.position += walk;
            break;
        }
        const float advance = std::max(0.0f, hit->distance - settings_.skin);
        at.position += walk * (advance / length);
        // What is left goes along the wall: level, so a slope or an edge met here does not lift.
        glm::vec3 across{hit->normal.x, 0, hit->normal.z};
        const float acrossLength = glm::length(across);
        walk *= 1.0f - advance / length;
        if (acrossLength < 1e-5f) break;
        across /= acrossLength;
        const float into = glm::dot(walk, across);
        if (into < 0) walk -= across * into;
    }
    return at.position;
}

CharacterMotion::Result CharacterMotion::move(const PhysicsWorld& world, ColliderId collider,
                                              const Pose& from, glm::vec3 walk, float rise, bool grounded,
                                              uint32_t layerMask) const {
    Result r;
    const float skin = settings_.skin;
    walk.y = 0;
    const bool walking = glm::length(walk) > 1e-6f;

    // Standing still on the ground within the skin stays put: the sweeps' margins would
    // otherwise let it sink a little into small boxes.
    if (!walking && grounded && rise <= 0) {
        const auto floor = world.raycast(from.position + kUp * 0.1f, -kUp, 0.1f + skin, layerMask, false);
        if (floor && walkable(floor->normal) && from.position.y - floor->point.y <= skin) {
            r.position = from.position;
            r.grounded = true;
            return r;
        }
    }

    // Up: a grounded walker lifts by a kerb's height before it walks; a jump rises.
    const float stepUp = grounded && walking ? settings_.stepHeight : 0.0f;
    const float up = stepUp + std::max(0.0f, rise);
    Pose at = from;
    float lifted = 0;
    if (up > 0) {
        const auto hit = world.sweepFrom(collider, at, kUp * up, layerMask);
        lifted = hit ? std::max(0.0f, hit->distance - skin) : up;
        r.hitCeiling = hit && rise > 0 && lifted < up;
        at.position.y += lifted;
    }

    if (walking) at.position = slide(world, collider, at, walk, layerMask);

    // Down: back by what the step lifted, by the fall, and on the ground as far as a kerb's
    // height further, so that walking down a kerb or a slope keeps to the ground.
    const float stepBack = std::max(0.0f, lifted - std::max(0.0f, rise));
    const float fall = std::max(0.0f, -rise);
    const float snap = grounded && rise <= 0 ? settings_.stepHeight : 0.0f;
    const float down = stepBack + fall + snap;
    if (down > 0) {
        const auto hit = world.sweepFrom(collider, at, -kUp * down, layerMask);
        const bool ground = hit && standsOn(world, *hit, at.position,
                                            from.position.y + settings_.stepHeight + skin, layerMask);
        if (hit && hit->distance <= stepBack + fall + (ground ? snap : 0.0f)) {
            at.position.y -= std::max(0.0f, hit->distance - skin);
            r.grounded = ground;
        } else {
            at.position.y -= stepBack + fall;
        }
    }

    // Walking onto ground too steep to stand on, higher than where it set out, is refused.
    if (walking && grounded && !r.grounded && at.position.y > from.position.y + skin) {
        return move(world, collider, from, glm::vec3(0), rise, grounded, layerMask);
    }
    r.position = at.position;
    return r;
}

}  // namespace engine
