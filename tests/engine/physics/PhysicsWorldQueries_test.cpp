// Ray casts, sweeps and overlap queries of the physics world.
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The quaternion is given w first, so {1, 0, 0, 0} is no rotation; with unit scale, only the
// position matters unless scaled() or turnedY() changes the rest.
Pose at(float x, float y = 0.f, float z = 0.f) {
    return Pose{{x, y, z}, {1.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
}

// Despite the name, this also builds triggers when isTrigger is true. It leaves the body at its
// default, so tests that want a collider carried by a body set d.body before calling add().
ColliderDesc solid(ColliderShape shape, int layer = 0, bool isTrigger = false) {
    ColliderDesc d;
    d.shape = shape;
    d.layer = layer;
    d.isTrigger = isTrigger;
    return d;
}

// --- ray casts -------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    // Box sizes are full extents, so a box of 2 at x = 5 has its near face at 4. A capsule's
    // length includes its caps: length 2 centred at y = -5 is first met at 4 from above. The
    // optional last argument picks the axis, 0 for x and 2 for z.
    ColliderShape shape;
    // Scale acts on the half size: the box scaled by 3 reaches 3 units from x = 5 and is hit at 2.
    // A sphere grows by the largest scale regardless of sign, so {1, -2, 1} gives radius 2 and a
    // hit at 5 - 2 = 3.
    Pose pose;
    // An origin inside the collider counts as a miss, not as a hit at distance 0.
    glm::vec3 origin;
    // Any length will do: {7, 0, 0} must still report 4, since distances are in world units and
    // not multiples of this vector. The zero vector is a miss.
    glm::vec3 direction;
    // The ray ends here: 3.9 falls short of a face at 4, and 0 hits nothing.
    float maxDistance;
    std::optional<float> distance;  // none: no hit
    // Allowed error of the distance, doubled for the hit point. Rows that expect a miss never read
    // it.
    float tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RayCase. A failing case then shows its name instead of a dump of the struct's bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

Pose scaled(Pose p, glm::vec3 s) {
    p.scale = s;
    return p;
}
// Turning the box of 2 by 45 degrees points an edge at the ray. That edge is sqrt(2) from the
// centre, hence the expected 5 - 1.414 = 3.586.
Pose turnedY(Pose p, float degrees) {
    p.rotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    return p;
}

// Bullet's ray against a capsule's round side converges to within about 2 mm.
const RayCase kRayCases[] = {
    {"box face", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {1, 0, 0}, 100, 4.f, 1e-4f},
    {"unnormalised direction", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {7, 0, 0}, 100, 4.f, 1e-4f},
    {"box centre offset",
     ColliderShape::box({2, 2, 2}, {1, 0, 0}),
     at(5),
     {0, 0, 0},
     {1, 0, 0},
     100,
     5.f,
     1e-4f},
    {"box scaled",
     ColliderShape::box({2, 2, 2}),
     scaled(at(5), {3, 1, 1}),
     {0, 0, 0},
     {1, 0, 0},
     100,
     2.f,
     1e-4f},
    {"box turned 45 degrees",
     ColliderShape::box({2, 2, 2}),
     turnedY(at(5), 45),
     {0, 0, 0},
     {1, 0, 0},
     100,
     5.f - std::sqrt(2.f),
     1e-4f},
    {"sphere", ColliderShape::sphere(1), at(0, 0, 5), {0, 0, 0}, {0, 0, 1}, 100, 4.f, 1e-4f},
    {"sphere radius takes the largest scale",
     ColliderShape::sphere(1),
     scaled(at(0, 0, 5), {1, -2, 1}),
     {0, 0, 0},
     {0, 0, 1},
     100,
     3.f,
     1e-4f},
    {"capsule end cap", ColliderShape::capsule(0.5f, 2), at(0, -5), {0, 0, 0}, {0, -1, 0}, 100, 4.f, 1e-4f},
    {"capsule side", ColliderShape::capsule(0.5f, 2), at(0, 0, -5), {0, 0, 0}, {0, 0, -1}, 100, 4.5f, 3e-3f},
    {"capsule along x, end cap",
     ColliderShape::capsule(0.5f, 3, 0),
     at(5),
     {0, 0, 0},
     {1, 0, 0},
     100,
     3.5f,
     1e-4f},
    {"too short to reach", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {1, 0, 0}, 3.9f, std::nullopt, 0},
    {"pointing away", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {-1, 0, 0}, 100, std::nullopt, 0},
    {"zero direction", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {0, 0, 0}, 100, std::nullopt, 0},
    {"zero length", ColliderShape::box({2, 2, 2}), at(5), {0, 0, 0}, {1, 0, 0}, 0, std::nullopt, 0},
    {"origin inside the collider",
     ColliderShape::box({2, 2, 2}),
     at(5),
     {5, 0, 0},
     {1, 0, 0},
     100,
     std::nullopt,
     0},
};

class RayCast : public testing::TestWithParam<RayCase> {};

TEST_P(RayCast, HitDistance) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    const ColliderId id = world.add(solid(c.shape), c.pose);
    const std::optional<RayHit> hit = world.raycast(c.origin, c.direction, c.maxDistance);
    // Fatal on a mismatch, so past the return below both optionals hold a value and may be
    // dereferenced.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) return;
    EXPECT_NEAR(hit->distance, *c.distance, c.tolerance);
    EXPECT_EQ(hit->collider, id);
    // Only reached for hits, so the zero direction, which cannot be normalised, never gets here.
    const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * *c.distance;
    EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.f, c.tolerance * 2);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, RayCast, testing::ValuesIn(kRayCases));

// Three walls along +x: a trigger on layer 0 at 3, a solid on layer 2 at 6, a solid on layer 4 at 9.
class RayFiltering : public testing::Test {
  protected:
    // Each box is 1 thick, so its centre sits half a unit behind the face the ray meets: 3.5 gives
    // a face at 3. All three straddle the x axis, so a single ray crosses them all and only the
    // filters decide which one is reported.
    void SetUp() override {
        trigger = world.add(solid(ColliderShape::box({1, 4, 4}), 0, true), at(3.5f));
        near = world.add(solid(ColliderShape::box({1, 4, 4}), 2), at(6.5f));
        far = world.add(solid(ColliderShape::box({1, 4, 4}), 4), at(9.5f));
    }
    // Casts the fixture's one ray along +x and keeps just the collider, so that a test can compare
    // the result with an id or with nullopt.
    std::optional<ColliderId> first(uint32_t mask, bool triggers = true) {
        auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100, mask, triggers);
        return hit ? std::optional(hit->collider) : std::nullopt;
    }
    PhysicsWorld world;
    ColliderId trigger, near, far;
};

TEST_F(RayFiltering, NearestHitAmongTheLayersInTheMask) {
    EXPECT_EQ(first(kAllLayers), trigger);  // triggers count by default
    EXPECT_EQ(first(kAllLayers, false), near);
    EXPECT_EQ(first(1u << 2), near);
    EXPECT_EQ(first(1u << 4), far);
    // Bit n of the mask admits layer n. Layer 0 is admitted here, but its only collider is a
    // trigger, so the ray passes on to layer 4.
    EXPECT_EQ(first((1u << 4) | 1u, false), far);
    EXPECT_EQ(first(1u << 3), std::nullopt);
    EXPECT_EQ(first(0), std::nullopt);
    const auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 4);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-4f);
}

// Each step builds on the state left by the one before, so the order matters. The world is never
// stepped in between: every change has to show in the very next query.
TEST_F(RayFiltering, DisabledMovedAndChangedCollidersAreSeenAsTheyAreNow) {
    world.setEnabled(trigger, false);
    EXPECT_EQ(first(kAllLayers), near);
    world.setEnabled(trigger, true);
    EXPECT_EQ(first(kAllLayers), trigger);
    world.setTrigger(trigger, false);
    // Now a solid, it is found even with triggers left out.
    EXPECT_EQ(first(kAllLayers, false), trigger);
    world.setLayer(near, 5);
    world.setPose(near, at(1.5f));  // moved in front, between steps
    EXPECT_EQ(first(1u << 5), near);
    // Centred at 1.5 and 1 thick, the moved wall has its face at 1.
    EXPECT_NEAR(world.raycast({0, 0, 0}, {1, 0, 0}, 100)->distance, 1.f, 1e-4f);
    world.remove(near);
    EXPECT_EQ(first(kAllLayers), trigger);
}

TEST(PhysicsWorldRayCast, SeesABodyWhereItsVelocityCarriedIt) {
    PhysicsWorld world;
    const BodyId body = world.addBody({false, {0, 0, 50}}, at(0));
    ColliderDesc d = solid(ColliderShape::sphere(0.5f));
    // Ties the sphere to the moving body; without this it would stay at the origin.
    d.body = body;
    world.add(d, at(0));
    for (int i = 0; i < 10; ++i) world.step();  // 10 units along z
    // The place the sphere started from must be empty now.
    EXPECT_FALSE(world.raycast({0, 5, 0}, {0, -1, 0}, 100));
    // Cast down from y = 5 onto the top of the sphere at y = 0.5, hence 4.5.
    const auto hit = world.raycast({0, 5, 10}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

// --- sweeps ----------------------------------------------------------------------------------

class Sweep : public testing::Test {
  protected:
    // The body's second collider spans x from 0 to 1 and already overlaps the mover, and the
    // trigger spans 1.5 to 2.5. Were either not skipped, the sweep would stop before the wall.
    void SetUp() override {
        body = world.addBody({}, at(0));
        ColliderDesc d = solid(ColliderShape::sphere(0.5f));
        d.body = body;
        mover = world.add(d, at(0));
        ColliderDesc own = solid(ColliderShape::box({1, 1, 1}));
        own.body = body;
        world.add(own, at(0.5f));  // a second collider of the same body, right ahead of it
        wall = world.add(solid(ColliderShape::box({2, 4, 4}), 1), at(5));  // face at x = 4
        world.add(solid(ColliderShape::box({1, 4, 4}), 0, true), at(2));   // a trigger on the way
    }
    PhysicsWorld world;
    BodyId body;
    ColliderId mover, wall;
};

TEST_F(Sweep, StopsAtTheFirstSolidIgnoringTriggersAndItsOwnBody) {
    const auto hit = world.sweep(mover, {10, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The distance is how far the sphere travels, 4 less its radius of 0.5, while the point lies
    // on the wall itself.
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.f, 1e-3f);
    // The length of the delta limits the sweep: after 3 units the sphere's front is at 3.5, short
    // of the face at 4.
    EXPECT_FALSE(world.sweep(mover, {3, 0, 0}));  // stops short
    EXPECT_FALSE(world.sweep(mover, {10, 0, 0}, ~(1u << 1)));
    EXPECT_FALSE(world.sweep(mover, {-10, 0, 0}));
    EXPECT_FALSE(world.sweep(mover, {0, 0, 0}));
}

TEST_F(Sweep, AnOverlappedSolidBlocksOnlyMotionFurtherIn) {
    // Moving the body takes its colliders along, so the sphere's front is now at 3.6 + 0.5 = 4.1.
    world.setPose(body, at(3.6f));  // 0.1 into the wall
    const auto in = world.sweep(mover, {1, 0, 0});
    ASSERT_TRUE(in);
    EXPECT_NEAR(in->distance, 0.f, 1e-3f);
    EXPECT_FALSE(world.sweep(mover, {-1, 0, 0}));
}

// --- sphere sweeps ---------------------------------------------------------------------------

// A wall (face at x = 4, layer 1), a trigger on the way, and a crate at x = 2.5 that rides on a body
// (a vehicle the sweep may be told to look through).
class SphereSweep : public testing::Test {
  protected:
    // The trigger spans x from 1 to 2, so every sweep that reaches the wall also proves that
    // triggers are skipped. The crate waits at z = 10, well clear of the sweeps, which run at z =
    // 0.
    void SetUp() override {
        wall = world.add(solid(ColliderShape::box({2, 4, 4}), 1), at(5));
        world.add(solid(ColliderShape::box({1, 4, 4}), 0, true), at(1.5f));
        vehicle = world.addBody({}, at(2.5f, 0, 10));
        ColliderDesc d = solid(ColliderShape::box({1, 1, 1}), 2);
        d.body = vehicle;
        // The pose is in world space and equals the body's, so the crate sits exactly on its body
        // and follows it without an offset.
        crate = world.add(d, at(2.5f, 0, 10));  // off the way unless a case moves its body onto it
    }
    PhysicsWorld world;
    BodyId vehicle;
    ColliderId wall, crate;
};

TEST_F(SphereSweep, StopsWhereTheSphereFirstTouchesASolid) {
    struct Case {
        const char* name;
        glm::vec3 from, delta;
        float radius;
        uint32_t mask;
        bool crateOnTheWay, ignoreVehicle;
        std::optional<float> distance;
    };
    // For the graze, the sphere's centre runs 0.3 above the wall's top at y = 2, so it touches the
    // edge sqrt(0.5² - 0.3²) = 0.4 before x = 4, at 3.6. At 2.6 the gap of 0.6 exceeds the radius.
    // The crate's face is at x = 2, hence 1.5.
    const Case cases[] = {
        {"the wall's face less the radius", {0, 0, 0}, {10, 0, 0}, 0.5f, kAllLayers, false, false, 3.5f},
        {"a wider sphere stops sooner", {0, 0, 0}, {10, 0, 0}, 1.0f, kAllLayers, false, false, 3.0f},
        // A ray this high would miss the wall.
        {"grazing the wall's top edge", {0, 2.3f, 0}, {10, 0, 0}, 0.5f, kAllLayers, false, false, 3.6f},
        {"passing above it", {0, 2.6f, 0}, {10, 0, 0}, 0.5f, kAllLayers, false, false, std::nullopt},
        {"stopping short", {0, 0, 0}, {3, 0, 0}, 0.5f, kAllLayers, false, false, std::nullopt},
        {"its layer left out", {0, 0, 0}, {10, 0, 0}, 0.5f, ~(1u << 1), false, false, std::nullopt},
        {"away from it", {0, 0, 0}, {-10, 0, 0}, 0.5f, kAllLayers, false, false, std::nullopt},
        {"no way at all", {0, 0, 0}, {0, 0, 0}, 0.5f, kAllLayers, false, false, std::nullopt},
        {"a body's collider on the way", {0, 0, 0}, {10, 0, 0}, 0.5f, kAllLayers, true, false, 1.5f},
        {"looked through when its body is ignored",
         {0, 0, 0},
         {10, 0, 0},
         0.5f,
         kAllLayers,
         true,
         true,
         3.5f},
        // Starting 0.1 into the wall: stuck going in, free going out.
        {"overlapping, going further in", {3.6f, 0, 0}, {1, 0, 0}, 0.5f, kAllLayers, false, false, 0.f},
        {"overlapping, going out", {3.6f, 0, 0}, {-1, 0, 0}, 0.5f, kAllLayers, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share one test, so this is what names the failing row.
        SCOPED_TRACE(c.name);
        // Set for every case, in both directions, because the world is shared and the previous
        // case may have left the crate on the way.
        world.setPose(vehicle, c.crateOnTheWay ? at(2.5f) : at(2.5f, 0, 10));
        // The default id is always in the list, yet the wall, which was added without a body, must
        // still be hit. The vehicle comes second so that a span of length 1 leaves it out.
        const BodyId ignored[] = {BodyId{}, vehicle};
        const auto hit = world.sweepSphere(
            c.from, c.delta, c.radius, c.mask,
            c.ignoreVehicle ? std::span<const BodyId>(ignored) : std::span<const BodyId>(ignored, 1));
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        // Bullet's margin rounds a box's edges: a graze lands a couple of hundredths later.
        EXPECT_NEAR(hit->distance, *c.distance, c.from.y > 2 ? 0.03f : 2e-3f);
        EXPECT_EQ(hit->collider, c.crateOnTheWay && !c.ignoreVehicle ? crate : wall);
    }
}

// Bad input throws, unlike a zero delta, which is valid and simply finds nothing. A radius of 0 is
// refused too and not treated as a ray.
TEST_F(SphereSweep, RefusesWaysAndRadiiItCannotTake) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(world.sweepSphere({0, 0, 0}, {1, 0, 0}, 0), std::invalid_argument);
    EXPECT_THROW(world.sweepSphere({0, 0, 0}, {1, 0, 0}, -1), std::invalid_argument);
    EXPECT_THROW(world.sweepSphere({0, 0, 0}, {1, 0, 0}, nan), std::invalid_argument);
    EXPECT_THROW(world.sweepSphere({nan, 0, 0}, {1, 0, 0}, 0.5f), std::invalid_argument);
    EXPECT_THROW(world.sweepSphere({0, 0, 0}, {inf, 0, 0}, 0.5f), std::invalid_argument);
    // Finite, but the sweep would end at twice the largest allowed coordinate.
    EXPECT_THROW(world.sweepSphere({0, 0, 0}, {2 * PhysicsWorld::kMaxCoordinate, 0, 0}, 0.5f),
                 std::invalid_argument);
}

// --- overlap queries -------------------------------------------------------------------------

TEST(PhysicsWorldOverlap, FindsOverlappingCollidersByLayerAndTriggerFlag) {
    PhysicsWorld world;
    const ColliderId box = world.add(solid(ColliderShape::box({2, 2, 2}), 1), at(0));
    // Radius 1 around x = 2.5. The small probe in the last check is sqrt(3 * 0.8²) = 1.386 from
    // this centre, more than the 1.3 of both radii together, although it lies within the ball's
    // bounding box.
    const ColliderId ball = world.add(solid(ColliderShape::sphere(1), 2), at(2.5f));
    // Length 4 along z, centred at z = 3, so it starts at z = 1 and its near cap is centred at z =
    // 1.5.
    const ColliderId zone = world.add(solid(ColliderShape::capsule(0.5f, 4, 2), 3, true), at(0, 0, 3));
    world.add(solid(ColliderShape::box({1, 1, 1})), at(10));
    // It would overlap the probe below, so only being disabled keeps it out of the results.
    const ColliderId hidden = world.add(solid(ColliderShape::box({1, 1, 1})), at(0, 1));
    world.setEnabled(hidden, false);

    // A sphere of radius 1.2 at (1.2, 0, 0.9): into the box, the ball and the capsule's end.
    const ColliderShape probe = ColliderShape::sphere(1.2f);
    // Comparing vectors checks the order as well: the ids are expected in the order the colliders
    // were added.
    EXPECT_EQ(world.overlap(probe, at(1.2f, 0, 0.9f)), (std::vector<ColliderId>{box, ball, zone}));
    EXPECT_EQ(world.overlap(probe, at(1.2f, 0, 0.9f), kAllLayers, false),
              (std::vector<ColliderId>{box, ball}));
    EXPECT_EQ(world.overlap(probe, at(1.2f, 0, 0.9f), 1u << 2), (std::vector<ColliderId>{ball}));
    // Overlapping bounds are not enough: this one lies in a corner of the ball's bounds only.
    EXPECT_TRUE(world.overlap(ColliderShape::sphere(0.3f), at(3.3f, 0.8f, 0.8f)).empty());
}

}  // namespace
}  // namespace engine
