#pragma once
// Euler angles in degrees with the game's conventions: yaw about y, then pitch about the turned x,
// then roll about the turned z; left-handed, y up, z forward; a positive pitch looks down.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Euler {
  public:
    // angles = (pitch x, yaw y, roll z) in degrees; any value, wrapped as rotations are.
    static glm::quat toQuat(glm::vec3 angles);
    // Each angle in [0, 360).
    static glm::vec3 fromQuat(const glm::quat& q);
    // Wraps an angle into [0, 360).
    static float wrap360(float degrees);
};

}  // namespace engine
