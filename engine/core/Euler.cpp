#include "engine/core/Euler.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::quat Euler::toQuat(glm::vec3 angles) {
    const glm::vec3 r = glm::radians(angles);
    const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

float Euler::wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

glm::vec3 Euler::fromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Rotation matrix of yaw * pitch * roll; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    const float r12 = m[2][1];  // row 1, column 2
    const float sinPitch = std::clamp(-r12, -1.0f, 1.0f);
    // atan2 of sine over cosine, not asin: asin loses about 0.003 degrees near a pitch of 90.
    float pitch = std::atan2(sinPitch, std::hypot(m[0][1], m[1][1]));  // cos(pitch) from r10, r11
    float yaw;
    float roll;
    if (std::abs(sinPitch) < 0.9999995f) {
        yaw = std::atan2(m[2][0], m[2][2]);   // r02, r22
        roll = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Looking straight up or down: roll folds into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
        roll = 0;
    }
    return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

}  // namespace engine
