#pragma once
// A small known scene for captures: a camera at (0, 2, -10) looking north over a green ground,
// a red box straight ahead, a blue ball to its left and a white tower far off in the fog; and the
// colours that its pixels must have, whichever renderer draws it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace tests {

inline const char* kStageScene = R"({"objects": [
    {"name": "Eye", "position": [0, 2, -10], "components": [{"type": "Camera", "farClipPlane": 100}]},
    {"name": "Ground", "components": [{"type": "ShapeRenderer", "shape": "plane", "size": [40, 1, 40],
        "color": [0.3, 0.6, 0.3]}]},
    {"name": "Crate", "position": [0, 2, 0], "components": [{"type": "ShapeRenderer", "shape": "box",
        "size": [2, 2, 2], "color": [0.9, 0.1, 0.1]}]},
    {"name": "Ball", "position": [-4, 2, 0], "components": [{"type": "ShapeRenderer", "shape": "sphere",
        "size": [2, 2, 2], "color": [0.1, 0.2, 0.9]}]},
    {"name": "Tower", "position": [20, 12, 80], "components": [{"type": "ShapeRenderer", "shape": "box",
        "size": [12, 24, 4], "color": [1, 1, 1]}]}
]})";

struct StagePixel {
    const char* what;
    glm::vec2 at;  // shares of the screen's width and height, from the top-left
    glm::u8vec4 color;
};

// Worked out from the lighting: the crate's face towards the camera gets ambient, half the sky
// light and the sun at a slant (0.636 of its colour); the ground is lit from above (1.03, capped
// at 1); the tower's face, 90.8 units away with the far plane at 100, is 0.89 fog; the top of the
// screen looks 29 degrees up, where the sky has deepened 0.7 of the way to its top colour.
inline const std::vector<StagePixel> kStagePixels = {
    {"crate", {0.5f, 0.5f}, {146, 16, 16, 255}},
    {"sky", {0.5f, 0.02f}, {75, 122, 201, 255}},
    {"ground", {0.5f, 0.98f}, {79, 158, 79, 255}},
    {"tower in the fog", {0.611f, 0.40f}, {154, 188, 223, 255}},
};

// Channel distance within which two renderers agree.
inline constexpr int kStageTolerance = 4;

}  // namespace tests
