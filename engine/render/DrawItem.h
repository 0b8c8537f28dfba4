#pragma once
// One shape to draw this frame, as every renderer takes it: the unit mesh, where it stands, its
// extents and colour, and a sphere around it for visibility tests.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/render/ShapeMesh.h"

namespace engine {

class ShapeRenderer;

struct DrawItem {
    ShapeKind kind = ShapeKind::Box;
    glm::mat4 model{1.0f};  // position, rotation and the shape's centre; no scale
    glm::vec3 extents{1.0f};
    glm::vec3 color{1.0f};
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0;
    bool isStatic = false;    // see ShapeRenderer::isStatic
    bool castsShadow = true;  // see ShapeRenderer::castShadows
    const ShapeRenderer* source = nullptr;
    // The topmost object the shape belongs to (a figure, a car): shapes of one group may share
    // one shadow.
    const void* group = nullptr;
};

struct GroundPiece;

// A frame's shapes as the render service keeps them: the static ones, unchanged until `staticVersion`
// changes, and those that may move, collected anew each frame. The planes among both are the
// ground: all of them (what blobs fall on), cut into `ground` pieces where they lie level, with
// `groundLayers` bands of height; `uncut` are those that could not be cut (tilted or turned).
struct SceneItems {
    const std::vector<DrawItem>& statics;
    std::uint64_t staticVersion = 0;
    const std::vector<DrawItem>& moving;
    const std::vector<const DrawItem*>& planes;
    const std::vector<GroundPiece>& ground;
    int groundLayers = 0;
    const std::vector<const DrawItem*>& uncut;
};

}  // namespace engine
