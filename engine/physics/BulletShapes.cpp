/*
 * Turns engine collider shapes and poses into Bullet ones, and tests two of them for overlap. The
 * check functions throw std::invalid_argument, with the caller's name for the object in front, and
 * are meant to run first: makeShape() and shapeTransform() do not repeat them. Scale is applied to
 * the shape's dimensions and centre, since a btTransform here carries only rotation and position.
 */
#include "engine/physics/BulletShapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine::bullet {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void fail(std::string_view what, std::string_view problem) {
    throw std::invalid_argument(fmt::format("{}: {}", what, problem));
}

}  // namespace

// Zero sizes pass; only negative, infinite or NaN ones are refused. The finite test is needed
// beside the sign test because NaN < 0 is false.
void checkShape(const ColliderShape& shape, std::string_view what) {
    if (!finite(shape.center)) fail(what, "shape center is not finite");
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            if (!finite(shape.size) || shape.size.x < 0 || shape.size.y < 0 || shape.size.z < 0)
                fail(what, "box size must be finite and not negative");
            break;
        case ColliderShape::Kind::Sphere:
            if (!std::isfinite(shape.radius) || shape.radius < 0)
                fail(what, "sphere radius must be finite and not negative");
            break;
        case ColliderShape::Kind::Capsule:
            if (!std::isfinite(shape.radius) || shape.radius < 0 || !std::isfinite(shape.height) ||
                shape.height < 0)
                fail(what, "capsule radius and height must be finite and not negative");
            // Direction indexes the x, y and z components of the scale in makeShape(), which does
            // not clamp it.
            if (shape.direction < 0 || shape.direction > 2)
                fail(what, fmt::format("capsule direction {} is not 0, 1 or 2", shape.direction));
            break;
        default:
            fail(what, "unknown shape kind");
    }
}

bool withinLimit(const glm::vec3& v) {
    const float limit = PhysicsWorld::kMaxCoordinate;
    // Written so that NaN fails too.
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

bool withinLimit(const btVector3& v) {
    return withinLimit(toGlm(v));
}

void checkPose(const Pose& pose, std::string_view what) {
    if (!finite(pose.position)) fail(what, "position is not finite");
    if (!finite(pose.scale)) fail(what, "scale is not finite");
    if (!withinLimit(pose.position)) fail(what, "position lies past the world's limit");
    if (!withinLimit(pose.scale)) fail(what, "scale is past the world's limit");
    const glm::quat& q = pose.rotation;
    // The rotation need not be unit length, only long enough to normalise: a squared length under
    // 1e-12 means a length under 1e-6. Components so large that the sum overflows are caught as
    // not finite.
    const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!std::isfinite(len2) || len2 < 1e-12f) fail(what, "rotation is zero or not finite");
}

void checkVector(const glm::vec3& v, std::string_view what) {
    if (!finite(v)) fail(what, "vector is not finite");
}

// Treats the shape as a ball around the pose's position, so the rotation, which keeps lengths,
// need not be looked at.
void checkBounds(const ColliderShape& shape, const Pose& pose, std::string_view what) {
    // How far from the pose's position any point of the shape can lie, worked in double so that
    // nothing overflows on the way; a little more than the exact bounds, never less.
    const glm::dvec3 s = glm::abs(glm::dvec3(pose.scale));
    double extent = 0;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Half the diagonal: a box of 2 x 2 x 1 at scale 1 reaches 0.5 * 3 = 1.5.
            extent = 0.5 * glm::length(glm::dvec3(shape.size) * s);
            break;
        case ColliderShape::Kind::Sphere:
            extent = shape.radius * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Kind::Capsule: {
            // Clamped so that the index into the scale stays valid even when checkShape() has not
            // run.
            const int axis = std::clamp(shape.direction, 0, 2);
            extent =
                0.5 * shape.height * s[axis] + shape.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            break;
        }
    }
    const double reach = glm::length(glm::dvec3(shape.center) * s) + extent;
    const double limit = PhysicsWorld::kMaxCoordinate;
    for (int axis = 0; axis < 3; ++axis) {
        // The negated comparison makes a NaN fail as well.
        if (!(std::abs(double(pose.position[axis])) + reach <= limit))
            fail(what, fmt::format("bounds reach past the world's limit of {} on an axis", limit));
    }
}

Pose normalised(const Pose& pose) {
    Pose p = pose;
    p.rotation = glm::normalize(p.rotation);
    return p;
}

// The sign of the scale is dropped because these shapes are symmetric about their centre; a
// mirrored centre is handled in shapeTransform(). The shape must have passed checkShape().
std::unique_ptr<btConvexShape> makeShape(const ColliderShape& shape, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            // Bullet takes half extents, hence the 0.5.
            return std::make_unique<btBoxShape>(toBt(shape.size * s * 0.5f));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius * std::max({s.x, s.y, s.z}));
        case ColliderShape::Kind::Capsule: {
            const int axis = shape.direction;
            // The caps stay round, so the larger of the two cross scales sets the radius. With
            // direction 1, radius 0.5, height 2 and scale (2, 1, 1), the radius becomes 1 and the
            // straight part 2 - 2 = 0, which leaves a ball.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = shape.radius * across;
            // Bullet's capsule height is the straight part between the two caps.
            const float straight = std::max(0.f, shape.height * s[axis] - 2.f * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    throw std::invalid_argument("unknown collider shape kind");
}

btTransform shapeTransform(const ColliderShape& shape, const Pose& pose) {
    // Uses the signed scale, so a negative one moves the centre to the other side. The quaternion
    // product expects a unit rotation, as normalised() returns.
    const glm::vec3 centre = pose.position + pose.rotation * (shape.center * pose.scale);
    return btTransform(toBt(pose.rotation), toBt(centre));
}

bool overlapping(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                 const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    // Distance works on the shapes without their margins; the margins are round shells around those.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result))
        return result.distance < a.getMargin() + b.getMargin();
    // The cores interpenetrate, or GJK gave up, which happens when they only touch.
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace engine::bullet
