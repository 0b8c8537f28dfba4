#pragma once
// The value types of the physics world: handles, shapes, definitions, poses, events and query hits.

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

// Handle of a slot in a pool of the physics world (see SlotPool): a removed object's slot is
// reused with a new generation, so an old handle never names a newer object. The default handle
// names nothing. The tag keeps handles of different pools apart.
template <class Tag>
struct SlotHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    auto operator<=>(const SlotHandle&) const = default;
};

// Handle of a collider.
using ColliderId = SlotHandle<struct ColliderTag>;
// Handle of a rigid body. The default handle means "no body".
using BodyId = SlotHandle<struct BodyTag>;

// Every layer set: layer L is bit 1 << L, layers 0 to 31.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

// A collider's shape in its own frame, before the pose's scale. Scale follows the usual engine
// rules: box sizes scale per axis, a sphere's radius by the largest axis, a capsule's height by
// its own axis and its radius by the larger of the other two. Negative scale counts as positive.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 center{0.f};  // offset of the shape from the pose's position, scaled and rotated with it
    glm::vec3 size{1.f};    // box: full size along each axis
    float radius = 0.5f;    // sphere, capsule
    float height = 2.f;     // capsule: full height, both caps included
    int direction = 1;      // capsule axis: 0 = x, 1 = y, 2 = z

    static ColliderShape box(glm::vec3 size, glm::vec3 center = glm::vec3(0.f)) {
        ColliderShape s;
        s.kind = Kind::Box;
        s.size = size;
        s.center = center;
        return s;
    }
    static ColliderShape sphere(float radius, glm::vec3 center = glm::vec3(0.f)) {
        ColliderShape s;
        s.kind = Kind::Sphere;
        s.radius = radius;
        s.center = center;
        return s;
    }
    static ColliderShape capsule(float radius, float height, int direction = 1,
                                 glm::vec3 center = glm::vec3(0.f)) {
        ColliderShape s;
        s.kind = Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        s.center = center;
        return s;
    }
};

template <>
struct EnumNames<ColliderShape::Kind> {
    static constexpr std::array<std::string_view, 3> names{"box", "sphere", "capsule"};
};

struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
};

struct ColliderDesc {
    ColliderShape shape;
    bool isTrigger = false;
    int layer = 0;  // 0 to 31
    // The rigid body this collider rides on; none makes it a static collider. A collider on a
    // body keeps its offset from the body while the body moves.
    BodyId body;
    bool enabled = true;
    uint64_t user = 0;  // the owner's value, handed back in events
};

struct BodyDesc {
    // A kinematic body is moved only by setPose; its velocity is kept but does not move it.
    bool kinematic = false;
    glm::vec3 velocity{0.f};
};

struct TriggerEvent {
    enum class Kind { Enter, Stay, Exit };

    Kind kind = Kind::Enter;
    // One event per pair of colliders: `trigger` is the pair's trigger (the lower id when both
    // are), `other` the other one. Both sides are meant to hear of it.
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUser = 0;
    uint64_t otherUser = 0;
};

// A ray or sweep hit: how far along the ray or motion it lies, where, the surface normal there
// and the collider hit.
struct RayHit {
    float distance = 0.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    ColliderId collider;
};
using SweepHit = RayHit;

}  // namespace engine
