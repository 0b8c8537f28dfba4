#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "engine/render/Shading.h"

namespace {

glm::vec3 ndc(const engine::CameraView& v, glm::vec3 p) {
    const glm::vec4 c = v.viewProjection() * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
}

// The world is left-handed: +z ahead, +x to the right, +y up, as the game's transforms are.
TEST(CameraView, PointsAheadRightAndUpLandWhereAPersonWouldSeeThem) {
    const engine::CameraView v({0, 0, 0}, glm::quat(1, 0, 0, 0), 60, 0.3f, 100, 16.0f / 9.0f);
    EXPECT_NEAR(ndc(v, {0, 0, 10}).x, 0, 1e-5f);
    EXPECT_NEAR(ndc(v, {0, 0, 10}).y, 0, 1e-5f);
    EXPECT_GT(ndc(v, {1, 0, 10}).x, 0);
    EXPECT_GT(ndc(v, {0, 1, 10}).y, 0);
    // Turned by 90 degrees of yaw, the camera looks along +x.
    const engine::CameraView turned({0, 0, 0}, engine::Euler::toQuat({0, 90, 0}), 60, 0.3f, 100, 1);
    EXPECT_NEAR(ndc(turned, {10, 0, 0}).x, 0, 1e-5f);
    EXPECT_TRUE(turned.sees({10, 0, 0}, 0.5f));
    EXPECT_FALSE(turned.sees({-10, 0, 0}, 0.5f));
}

TEST(CameraView, SeesSpheresThatReachIntoTheFrustum) {
    const engine::CameraView v({0, 0, 0}, glm::quat(1, 0, 0, 0), 60, 0.3f, 100, 1);
    struct Case {
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 50}, 1, true},   {{0, 0, -5}, 1, false}, {{0, 0, -5}, 6, true},
        {{0, 0, 103}, 1, false}, {{0, 0, 103}, 4, true}, {{80, 0, 50}, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.sees(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.z;
}

TEST(Shading, FogBeginsPartWayOutAndIsFullAtTheFarPlane) {
    EXPECT_EQ(engine::Shading::fog(0, 1000), 0);
    EXPECT_EQ(engine::Shading::fog(1000 * engine::Shading::kFogStart, 1000), 0);
    EXPECT_NEAR(engine::Shading::fog(1000, 1000), 1, 1e-6f);
    EXPECT_EQ(engine::Shading::fog(5000, 1000), 1);
    EXPECT_GT(engine::Shading::fog(600, 1000), engine::Shading::fog(500, 1000));
    // A surface facing the sun is lit more than one facing away.
    EXPECT_GT(engine::Shading::lit({1, 1, 1}, engine::Shading::kToSun).r,
              engine::Shading::lit({1, 1, 1}, -engine::Shading::kToSun).r);
}

}  // namespace
