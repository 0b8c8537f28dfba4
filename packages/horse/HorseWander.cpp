#include "packages/horse/HorseWander.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "packages/horse/Paddock.h"

namespace packages {

namespace {
// Kept from the fence when choosing where to walk, so that the turn on the way stays inside.
constexpr float kFenceMargin = 1.5f;
constexpr float kArrived = 0.5f;
// The horse walks on only while it faces its target within this angle; beyond, it turns first.
constexpr float kWalkCone = 45.0f;
// A walk that takes longer than this (pushed aside, say) is given up.
constexpr float kLongestWalk = 15.0f;

float between(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

float wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}
}  // namespace

void HorseWander::begin(State state, float seconds) {
    state_ = state;
    left_ = seconds;
}

void HorseWander::next(glm::vec3 position, const Paddock* paddock, std::mt19937& rng) {
    const float roll = between(rng, 0, 1);
    if (paddock && roll < 0.45f) {
        target_ = paddock->randomPoint(rng, kFenceMargin);
        target_.y = position.y;
        begin(State::Walk, kLongestWalk);
    } else if (roll < 0.75f) {
        begin(State::Graze, between(rng, 3, 7));
    } else {
        begin(State::Stand, between(rng, 2, 5));
    }
}

HorseWander::Step HorseWander::step(float dt, glm::vec3 position, float yaw, const Paddock* paddock,
                                    std::mt19937& rng, float walkSpeed, float turnSpeed) {
    left_ -= dt;
    if (state_ == State::Walk) {
        glm::vec3 to = target_ - position;
        to.y = 0;
        if (glm::length(to) < kArrived || !paddock) left_ = 0;
        if (left_ > 0) {
            const float want = glm::degrees(std::atan2(to.x, to.z));
            const float off = wrap180(want - yaw);
            Step s;
            s.turn = std::clamp(off, -turnSpeed * dt, turnSpeed * dt);
            s.speed = std::abs(off) <= kWalkCone ? walkSpeed : 0.0f;
            return s;
        }
    }
    if (left_ <= 0) next(position, paddock, rng);
    Step s;
    s.grazing = state_ == State::Graze;
    return s;
}

}  // namespace packages
