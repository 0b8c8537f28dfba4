#include "engine/core/Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using engine::Euler;

// Angular distance between two angles in degrees, across the 0/360 seam.
float angleGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Two rotations are the same when they turn each axis to the same place. Near a pitch of 90, yaw
// and roll come from numbers of the size of cos(pitch), so float rounding grows to about 2e-5.
void expectSameRotation(const glm::quat& a, const glm::quat& b, const std::string& what) {
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        const glm::vec3 d = a * axis - b * axis;
        EXPECT_LT(glm::length(d), 1e-4f) << what << ", axis " << axis.x << axis.y << axis.z;
    }
}

struct EulerCase {
    const char* what;
    glm::vec3 angles;
    // The angles read back, where they are unique.
    glm::vec3 expected;
};

const EulerCase kEulerCases[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}},
    {"yaw 90", {0, 90, 0}, {0, 90, 0}},
    {"negative yaw", {0, -90, 0}, {0, 270, 0}},
    {"yaw above 360", {0, 450, 0}, {0, 90, 0}},
    {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
    {"negative roll", {0, 0, -45}, {0, 0, 315}},
    {"compound", {20, 135, 60}, {20, 135, 60}},
    {"compound above 360", {380, 725, 400}, {20, 5, 40}},
    {"pitch beyond 90 flips yaw and roll", {-170, -370, 400}, {350, 170, 220}},
    {"pitch just below 90", {89.9f, 30, 10}, {89.9f, 30, 10}},
    {"pitch just above -90", {-89.9f, 200, 10}, {270.1f, 200, 10}},
    {"pitch 90", {90, 30, 0}, {90, 30, 0}},
    {"pitch -90", {-90, 30, 0}, {270, 30, 0}},
    // Looking straight up or down, roll and yaw turn about the same axis: roll folds into yaw.
    {"pitch 90 with roll", {90, 30, 20}, {90, 10, 0}},
    {"pitch -90 with roll", {-90, 30, 20}, {270, 50, 0}},
};

TEST(Euler, AnglesReadBackAsTheSameRotationEachInZeroTo360) {
    for (const auto& c : kEulerCases) {
        const glm::quat q = Euler::toQuat(c.angles);
        const glm::vec3 back = Euler::fromQuat(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << c.what;
            EXPECT_LT(back[i], 360.0f) << c.what;
            EXPECT_LT(angleGap(back[i], c.expected[i]), 1e-3f)
                << c.what << ": angle " << i << " read " << back[i] << ", expected " << c.expected[i];
        }
        expectSameRotation(Euler::toQuat(back), q, c.what);
    }
}

struct TurnCase {
    const char* what;
    glm::vec3 angles;
    glm::vec3 from;
    glm::vec3 to;
};

TEST(Euler, AnglesTurnVectorsAsTheGameExpects) {
    const float h = std::sqrt(0.5f);
    const TurnCase cases[] = {
        {"yaw 90 turns forward to the right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"yaw -90 turns forward to the left", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"positive pitch looks down", {30, 0, 0}, {0, 0, 1}, {0, -0.5f, std::sqrt(0.75f)}},
        {"pitch 90 looks straight down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"yaw then pitch", {45, 90, 0}, {0, 0, 1}, {h, -h, 0}},
        {"roll leaves forward alone", {0, 0, 70}, {0, 0, 1}, {0, 0, 1}},
        {"positive roll tips up to the left", {0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 got = Euler::toQuat(c.angles) * c.from;
        EXPECT_LT(glm::length(got - c.to), 1e-5f)
            << c.what << ": got " << got.x << " " << got.y << " " << got.z;
    }
}

TEST(Euler, Wrap360KeepsEveryAngleInsideTheRange) {
    const struct {
        float in, out;
    } cases[] = {{0, 0},     {360, 0},         {-360, 0},   {725, 5},
                 {-90, 270}, {359.5f, 359.5f}, {-1e-6f, 0}, {-720.25f, 359.75f}};
    for (const auto& c : cases) {
        const float w = Euler::wrap360(c.in);
        EXPECT_GE(w, 0.0f) << c.in;
        EXPECT_LT(w, 360.0f) << c.in;
        EXPECT_LT(angleGap(w, c.out), 1e-4f) << c.in << " wrapped to " << w;
    }
}

}  // namespace
