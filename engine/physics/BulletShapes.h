#pragma once
// Conversions between the engine's shapes and poses and Bullet's, with the checks that keep bad values out.

#include <memory>
#include <string_view>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace engine::bullet {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Throws std::invalid_argument, naming `what`, for a negative or non-finite size, radius or height,
// a capsule direction other than 0, 1 or 2, or a non-finite center.
void checkShape(const ColliderShape& shape, std::string_view what);
// Throws std::invalid_argument for a position or scale that is not finite or lies past
// PhysicsWorld::kMaxCoordinate, or a zero or non-finite rotation.
void checkPose(const Pose& pose, std::string_view what);
// Throws std::invalid_argument when the shape at the (checked) pose would reach past
// PhysicsWorld::kMaxCoordinate on any axis: Bullet's broad phase breaks on such bounds.
void checkBounds(const ColliderShape& shape, const Pose& pose, std::string_view what);
// Finite and within PhysicsWorld::kMaxCoordinate on every axis.
bool withinLimit(const glm::vec3& v);
bool withinLimit(const btVector3& v);
void checkVector(const glm::vec3& v, std::string_view what);

// The pose with its rotation normalised.
Pose normalised(const Pose& pose);

// The Bullet shape of a collider at the given scale (scale baked in, so each collider owns its shape).
std::unique_ptr<btConvexShape> makeShape(const ColliderShape& shape, const glm::vec3& scale);

// Where the shape's own centre and axes lie in the world for this pose.
btTransform shapeTransform(const ColliderShape& shape, const Pose& pose);

// Whether two convex shapes interpenetrate (touching is not enough). Only GJK runs: unlike
// Bullet's contact algorithms it never computes a penetration depth, which a yes/no does not need.
// Shapes are taken with their collision margins, as Bullet's narrow phase takes them.
bool overlapping(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                 const btTransform& tb);

}  // namespace engine::bullet
