#pragma once
// How every renderer lights a surface, fogs it and paints the sky: one sun, a sky light from
// above, distance fog into the horizon's colour that is full at the camera's far clipping plane,
// and a sky that deepens from the horizon to the top with the sun's disc in it. The OpenGL shaders
// are written from glslFunctions(), so the software frame and the window agree.

#include <glm/vec3.hpp>
#include <string>

namespace engine {

class Shading {
  public:
    // Towards the sun: from high up, over the left shoulder of a camera looking north (+z).
    static constexpr glm::vec3 kToSun{-0.3805f, 0.8563f, -0.3489f};
    // The sky at the horizon (and the fog's colour) and straight up.
    static constexpr glm::vec3 kSky{0.60f, 0.75f, 0.90f};
    static constexpr glm::vec3 kZenith{0.16f, 0.36f, 0.74f};
    static constexpr glm::vec3 kSunColor{1.0f, 0.97f, 0.86f};
    // Cosines of the sun disc's angular radius and of its glow's.
    static constexpr float kSunDisc = 0.9994f;
    static constexpr float kSunGlow = 0.985f;
    // How dark a blob shadow is at its middle (the share of light it takes away).
    static constexpr float kBlobStrength = 0.45f;
    static constexpr float kAmbient = 0.34f;
    static constexpr float kSkyLight = 0.16f;  // extra for surfaces facing up
    static constexpr float kSun = 0.62f;
    // Fog starts at this share of the far plane and is full at the far plane.
    static constexpr float kFogStart = 0.15f;

    // The lit colour of a surface of `albedo` with the world-space unit `normal`.
    static glm::vec3 lit(glm::vec3 albedo, glm::vec3 normal);
    // 0 (no fog) to 1 (sky colour only).
    static float fog(float distance, float farClip);
    // The sky seen along the world-space unit direction `dir`.
    static glm::vec3 sky(glm::vec3 dir);
    // The sky without the sun.
    static glm::vec3 skyGradient(glm::vec3 dir);
    // The three functions above in GLSL (valid as GLSL 3.30 and GLSL ES 3.00), and skyGradient(dir):
    // the sky without the sun.
    static std::string glslFunctions();
    // A fragment shader that writes the colour its vertex shader worked out (`vColor`).
    static const char* vertexColourFragment();
};

}  // namespace engine
