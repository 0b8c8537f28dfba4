#pragma once
// The static scenery (shapes marked ShapeRenderer::isStatic, planes aside) baked into one mesh per
// patch of ground, in world space with each corner lit (the light is fixed; only the fog, which
// follows the camera, is left to the renderer). Each patch holds two meshes on one vertex list: the
// near one, and a coarse one for patches seen from afar, without the smallest things. A renderer
// draws a patch with one call, since it pays dearly for each draw and a town has thousands of
// small shapes.

#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

class SceneryBake {
  public:
    // Side of a patch, in world units.
    static constexpr float kPatch = 80.0f;
    // A patch all of which is farther than this is drawn coarse, without its smallest things
    // (radius below kFarSmallest), which cover a pixel or two from there.
    static constexpr float kFarFrom = 100.0f;
    static constexpr float kFarSmallest = 0.2f;

    struct Vertex {
        glm::vec3 position;
        glm::vec3 color;  // lit, not fogged
    };
    // The near mesh's corners come first, the far one's from `farFirst` on: a renderer that places
    // corners itself places only those of the mesh it draws.
    struct Patch {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> near;  // the near mesh's triangles
        std::vector<std::uint32_t> far;   // the far mesh's, counted from farFirst
        std::size_t farFirst = 0;
        int shapes = 0;
        glm::vec3 center{0.0f};
        float radius = 0;
    };

    // The patch of ground a point lies in.
    static std::pair<int, int> patchOf(glm::vec3 at);
    // Whether an item is baked rather than drawn on its own.
    static bool takes(const DrawItem& item) { return item.isStatic && item.kind != ShapeKind::Plane; }
    // The patches of the items that takes().
    static std::vector<Patch> bake(const std::vector<DrawItem>& items);
    // Whether a patch of `radius`, `distance` from the eye (to its centre), is drawn coarse.
    static bool seenFromAfar(float radius, float distance) { return distance - radius > kFarFrom; }
};

}  // namespace engine
