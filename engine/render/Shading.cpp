/*
 * Computes surface light, fog and sky colour on the CPU, and writes the same formulas out as GLSL
 * text. Both sides take their constants from the header, but the formulas stand here twice, so a
 * change to one must be made in the other.
 */
#include "engine/render/Shading.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

// Sky light fades from full on upward faces to none on downward ones. Facing straight up gives
// 0.34 + 0.16 + 0.62 * 0.8563, about 1.03, hence the cap at 1; facing straight down leaves 0.34.
glm::vec3 Shading::lit(glm::vec3 albedo, glm::vec3 n) {
    const float sun = std::max(glm::dot(n, kToSun), 0.0f);
    const float light = kAmbient + kSkyLight * (0.5f + 0.5f * n.y) + kSun * sun;
    return glm::min(albedo * light, glm::vec3(1.0f));
}

float Shading::fog(float distance, float farClip) {
    const float start = farClip * kFogStart;
    // Keeps the division below valid: a far plane of 0 counts as full fog. With a far plane of
    // 100, fog starts at 15 and is 0.5 at 57.5.
    if (farClip <= start) return 1;
    return std::clamp((distance - start) / (farClip - start), 0.0f, 1.0f);
}

glm::vec3 Shading::skyGradient(glm::vec3 dir) {
    // Below the horizon the view meets the fog; above it the blue deepens quickly at first.
    return glm::mix(kSky, kZenith, std::sqrt(std::clamp(dir.y, 0.0f, 1.0f)));
}

glm::vec3 Shading::sky(glm::vec3 dir) {
    glm::vec3 c = skyGradient(dir);
    const float toSun = glm::dot(dir, kToSun);
    // Runs from 0 at the glow's edge to 1 at the disc's. Halfway, at a cosine of 0.9922, squaring
    // gives 0.25 and the sun's share is 0.15.
    const float glow = std::clamp((toSun - kSunGlow) / (kSunDisc - kSunGlow), 0.0f, 1.0f);
    c = glm::mix(c, kSunColor, glow * glow * 0.6f);
    if (toSun >= kSunDisc) c = kSunColor;
    return c;
}

const char* Shading::vertexColourFragment() {
    return R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";
}

std::string Shading::glslFunctions() {
    // Doubled braces come out as single ones. The arguments fill the placeholders strictly in
    // order, so kSunGlow and kSunDisc are each passed twice. The fixed decimals keep every number
    // a float literal, which GLSL ES requires.
    return fmt::format(
        "const vec3 kToSun = vec3({:.6f}, {:.6f}, {:.6f});\n"
        "const vec3 kSky = vec3({:.6f}, {:.6f}, {:.6f});\n"
        "vec3 lit(vec3 albedo, vec3 n) {{\n"
        "    float sun = max(dot(n, kToSun), 0.0);\n"
        "    float light = {:.6f} + {:.6f} * (0.5 + 0.5 * n.y) + {:.6f} * sun;\n"
        "    return min(albedo * light, vec3(1.0));\n"
        "}}\n"
        "float fogAmount(float distance, float farClip) {{\n"
        "    float start = farClip * {:.6f};\n"
        "    if (farClip <= start) return 1.0;\n"
        "    return clamp((distance - start) / (farClip - start), 0.0, 1.0);\n"
        "}}\n"
        "vec3 skyGradient(vec3 dir) {{\n"
        "    return mix(kSky, vec3({:.6f}, {:.6f}, {:.6f}), sqrt(clamp(dir.y, 0.0, 1.0)));\n"
        "}}\n"
        "vec3 skyColor(vec3 dir) {{\n"
        "    vec3 c = skyGradient(dir);\n"
        "    float toSun = dot(dir, kToSun);\n"
        "    float glow = clamp((toSun - {:.6f}) / ({:.6f} - {:.6f}), 0.0, 1.0);\n"
        "    vec3 sun = vec3({:.6f}, {:.6f}, {:.6f});\n"
        "    c = mix(c, sun, glow * glow * 0.6);\n"
        "    return toSun >= {:.6f} ? sun : c;\n"
        "}}\n",
        kToSun.x, kToSun.y, kToSun.z, kSky.x, kSky.y, kSky.z, kAmbient, kSkyLight, kSun, kFogStart, kZenith.x,
        kZenith.y, kZenith.z, kSunGlow, kSunDisc, kSunGlow, kSunColor.x, kSunColor.y, kSunColor.z, kSunDisc);
}

}  // namespace engine
