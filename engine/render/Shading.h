#pragma once
// How every renderer lights a surface and fogs it: one sun, a sky light from above, and distance
// fog into the sky colour that is full at the camera's far clipping plane. The OpenGL shaders are
// written from glslFunctions(), so the software frame and the window agree.

#include <glm/vec3.hpp>
#include <string>

namespace engine {

class Shading {
  public:
    // Towards the sun: from high up, over the left shoulder of a camera looking north (+z).
    static constexpr glm::vec3 kToSun{-0.3805f, 0.8563f, -0.3489f};
    static constexpr glm::vec3 kSky{0.60f, 0.75f, 0.90f};
    static constexpr float kAmbient = 0.34f;
    static constexpr float kSkyLight = 0.16f;  // extra for surfaces facing up
    static constexpr float kSun = 0.62f;
    // Fog starts at this share of the far plane and is full at the far plane.
    static constexpr float kFogStart = 0.15f;

    // The lit colour of a surface of `albedo` with the world-space unit `normal`.
    static glm::vec3 lit(glm::vec3 albedo, glm::vec3 normal);
    // 0 (no fog) to 1 (sky colour only).
    static float fog(float distance, float farClip);
    // The two functions above in GLSL (valid as GLSL 3.30 and GLSL ES 3.00).
    static std::string glslFunctions();
};

}  // namespace engine
