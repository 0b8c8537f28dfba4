/*
 * Moves a value toward its goal as a critically damped spring. Both overloads take stiffness and
 * damping from decay, then write the new speed back through v, so a caller must pass the same v on
 * each step.
 */
#include "game/view/SmoothDamp.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace game {

namespace {
float decay(float smoothTime, float dt, float& omega) {
    const float t = std::max(smoothTime, 0.0001f);
    omega = 2.0f / t;
    const float k = omega * dt;
    return 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
}
}  // namespace

float SmoothDamp::step(float c, float g, float& v, float smoothTime, float dt) {
    float omega;
    const float e = decay(smoothTime, dt, omega);
    const float delta = c - g;
    const float t = (v + omega * delta) * dt;
    v = (v - omega * t) * e;
    float r = g + (delta + t) * e;
    if ((g > c && r > g) || (g <= c && r <= g)) {
        r = g;
        v = 0;
    }
    return r;
}

glm::vec3 SmoothDamp::step(glm::vec3 c, glm::vec3 g, glm::vec3& v, float smoothTime, float dt) {
    float omega;
    const float e = decay(smoothTime, dt, omega);
    const glm::vec3 delta = c - g;
    const glm::vec3 t = (v + omega * delta) * dt;
    v = (v - omega * t) * e;
    glm::vec3 r = g + (delta + t) * e;
    // A positive dot product means the result lies beyond the goal in the direction of approach.
    if (glm::dot(g - c, r - g) > 0) {
        r = g;
        v = glm::vec3(0);
    }
    return r;
}

}  // namespace game
