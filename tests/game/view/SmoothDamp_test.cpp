// The camera's critically damped step: the formula as written out here, the no-overshoot snap,
// a held clock and the smallest smoothing time, for the scalar and the vector form.

#include "game/view/SmoothDamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game::testing {
namespace {

// The step written out directly, in double, as an independent reference.
struct Reference {
    double r;
    double v;
    // The eased result lies within rounding of the goal: float and double may take different
    // branches of the snap there, and both are right.
    bool onTheEdge;
};
Reference reference(double c, double g, double v, double smoothTime, double dt) {
    const double t0 = std::max(smoothTime, 0.0001);
    const double omega = 2 / t0;
    const double k = omega * dt;
    const double e = 1 / (1 + k + 0.48 * k * k + 0.235 * k * k * k);
    const double delta = c - g;
    const double t = (v + omega * delta) * dt;
    double vOut = (v - omega * t) * e;
    double r = g + (delta + t) * e;
    const bool edge = std::abs(r - g) <= 1e-6 * std::max({1.0, std::abs(g), std::abs(c), std::abs(t)});
    if ((g > c && r > g) || (g <= c && r <= g)) {
        r = g;
        vOut = 0;
    }
    return {r, vOut, edge};
}

void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0, std::abs(expected))) << what;
}

TEST(SmoothDampStep, MatchesTheFormulaOverASweepOfInputs) {
    const float values[] = {-100.0f, -3.0f, -0.5f, 0.0f, 0.25f, 2.5f, 10.0f, 360.0f};
    const float velocities[] = {-50.0f, -1.0f, 0.0f, 2.0f, 40.0f};
    const float times[] = {0.0f, 0.00005f, 0.05f, 0.1f, 0.15f, 0.2f, 1.0f};
    const float dts[] = {0.0f, 1.0f / 120, 1.0f / 60, 0.02f, 1.0f / 3};
    int snaps = 0;
    for (float c : values)
        for (float g : values)
            for (float v0 : velocities)
                for (float T : times)
                    for (float dt : dts) {
                        SCOPED_TRACE(::testing::Message()
                                     << "c=" << c << " g=" << g << " v=" << v0 << " T=" << T << " dt=" << dt);
                        float v = v0;
                        const float r = SmoothDamp::step(c, g, v, T, dt);
                        const Reference ref = reference(c, g, v0, T, dt);
                        expectClose(r, ref.r, "result");
                        if (!ref.onTheEdge) expectClose(v, ref.v, "velocity");
                        snaps += ref.r == g && c != g && !ref.onTheEdge ? 1 : 0;
                    }
    // The sweep reaches the snap as well as the eased branch.
    EXPECT_GT(snaps, 100);
}

struct ScalarCase {
    const char* name;
    float c, g, v, T, dt;
    float r;     // expected result; NAN: strictly between c and g
    float vOut;  // expected velocity; NAN: not checked
};

const ScalarCase kScalarCases[] = {
    // Eased from below and from above: the value moves toward the goal and stays short of it.
    {"FromBelow", 0.0f, 10.0f, 0.0f, 0.15f, 1.0f / 60, NAN, NAN},
    {"FromAbove", 10.0f, 0.0f, 0.0f, 0.15f, 1.0f / 60, NAN, NAN},
    // A velocity that would carry it past the goal: it stops on the goal, at rest.
    {"OvershootFromBelow", 0.0f, 1.0f, 1000.0f, 0.15f, 1.0f / 60, 1.0f, 0.0f},
    {"OvershootFromAbove", 1.0f, 0.0f, -1000.0f, 0.15f, 1.0f / 60, 0.0f, 0.0f},
    // On the goal already, at rest or pushed further down: it stays there and the velocity is dropped.
    {"OnTheGoalAtRest", 2.5f, 2.5f, 0.0f, 0.2f, 1.0f / 60, 2.5f, 0.0f},
    {"OnTheGoalMovingDown", 2.5f, 2.5f, -3.0f, 0.2f, 1.0f / 60, 2.5f, 0.0f},
    // A held clock leaves the value and the velocity where they are.
    {"HeldClockBelow", 1.0f, 5.0f, 2.0f, 0.15f, 0.0f, 1.0f, 2.0f},
    {"HeldClockAbove", 7.0f, 5.0f, -2.0f, 0.15f, 0.0f, 7.0f, -2.0f},
};

TEST(SmoothDampStep, ScalarCases) {
    for (const ScalarCase& k : kScalarCases) {
        SCOPED_TRACE(k.name);
        float v = k.v;
        const float r = SmoothDamp::step(k.c, k.g, v, k.T, k.dt);
        if (std::isnan(k.r)) {
            EXPECT_GT(std::abs(r - k.c), 0.0f) << "did not move";
            EXPECT_LT(std::abs(r - k.g), std::abs(k.c - k.g)) << "moved away";
            EXPECT_EQ(std::signbit(k.g - r), std::signbit(k.g - k.c)) << "passed the goal";
        } else {
            EXPECT_FLOAT_EQ(r, k.r);
        }
        if (!std::isnan(k.vOut)) {
            EXPECT_FLOAT_EQ(v, k.vOut);
        }
    }
}

TEST(SmoothDampStep, SmoothingTimesBelowTheFloorActAsTheFloor) {
    for (float tiny : {0.0f, -1.0f, 0.00001f}) {
        SCOPED_TRACE(tiny);
        float v1 = 0, v2 = 0;
        // A frame of 0.00001 s keeps the step on the eased branch, where the time matters.
        const float a = SmoothDamp::step(0.0f, 1.0f, v1, tiny, 0.00001f);
        const float b = SmoothDamp::step(0.0f, 1.0f, v2, 0.0001f, 0.00001f);
        EXPECT_FLOAT_EQ(a, b);
        EXPECT_FLOAT_EQ(v1, v2);
        EXPECT_GT(a, 0.0f);
        EXPECT_LT(a, 1.0f);
    }
}

TEST(SmoothDampStep, RepeatedStepsConvergeWithoutPassingTheGoal) {
    for (const auto& [from, to] : {std::pair{10.0f, 2.5f}, std::pair{-40.0f, 60.0f}}) {
        float c = from;
        float v = 0;
        for (int i = 0; i < 600; ++i) {
            c = SmoothDamp::step(c, to, v, 0.2f, 1.0f / 60);
            ASSERT_GE((to - c) * (to - from), 0.0f) << "passed the goal at frame " << i;
        }
        EXPECT_NEAR(c, to, 1e-4);
    }
}

// Vector form: the same step on each axis, and the snap judged on the whole vector.
TEST(SmoothDampVector, EachAxisFollowsTheFormulaWhileTheVectorHasNotPassedTheGoal) {
    const glm::vec3 c{0.0f, 4.0f, -2.0f};
    const glm::vec3 g{1.0f, 1.5f, 3.0f};
    const glm::vec3 v0{0.5f, -0.25f, 1.0f};
    glm::vec3 v = v0;
    const glm::vec3 r = SmoothDamp::step(c, g, v, 0.1f, 1.0f / 60);
    for (int i = 0; i < 3; ++i) {
        const Reference ref = reference(c[i], g[i], v0[i], 0.1, 1.0 / 60);
        expectClose(r[i], ref.r, "result");
        expectClose(v[i], ref.v, "velocity");
    }
}

TEST(SmoothDampVector, SnapsWhenTheVectorPassesTheGoal) {
    glm::vec3 v{100.0f, 0.0f, 0.0f};
    const glm::vec3 r = SmoothDamp::step({0, 0, 0}, {1, 0, 0}, v, 0.1f, 1.0f / 60);
    EXPECT_EQ(r, glm::vec3(1, 0, 0));
    EXPECT_EQ(v, glm::vec3(0));
}

TEST(SmoothDampVector, OneAxisPastItsGoalDoesNotSnapWhileTheVectorIsShortOfIt) {
    // x is carried past its goal by its velocity, but z is still far: the dot product stays
    // negative, so the vector is not snapped and x may lie beyond its goal this frame.
    glm::vec3 v{100.0f, 0.0f, 0.0f};
    const glm::vec3 g{1.0f, 0.0f, 10.0f};
    const glm::vec3 r = SmoothDamp::step({0, 0, 0}, g, v, 0.1f, 1.0f / 60);
    EXPECT_GT(r.x, 1.0f);
    EXPECT_LT(r.z, 10.0f);
    EXPECT_NE(v, glm::vec3(0));
}

TEST(SmoothDampVector, AHeldClockLeavesTheValue) {
    glm::vec3 v{1.0f, 2.0f, 3.0f};
    const glm::vec3 r = SmoothDamp::step({4, 5, 6}, {0, 0, 0}, v, 0.1f, 0.0f);
    EXPECT_EQ(r, glm::vec3(4, 5, 6));
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
}

TEST(SmoothDampVector, SmoothingTimeBelowTheFloorActsAsTheFloor) {
    glm::vec3 v1{0.0f}, v2{0.0f};
    const glm::vec3 a = SmoothDamp::step({0, 0, 0}, {1, 1, 1}, v1, 0.0f, 0.00001f);
    const glm::vec3 b = SmoothDamp::step({0, 0, 0}, {1, 1, 1}, v2, 0.0001f, 0.00001f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(v1, v2);
}

}  // namespace
}  // namespace game::testing
