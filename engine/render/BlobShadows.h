#pragma once
// The soft round shadows under what stands or moves: a dark disc on the highest ground plane
// beneath each shape that is small enough to be a thing rather than a building, fading as it
// rises above the ground, unless it casts none (DrawItem::castsShadow). The shapes of one moving
// thing (a figure's limbs, a car's body and wheels) share one disc under the lot. Both renderers
// draw the same blobs.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

struct Blob {
    glm::vec3 center{0.0f};  // on the ground
    float radius = 0;
    float strength = 0;  // the share of light taken away at the middle (0 to 1)
};

class BlobShadows {
  public:
    // Shapes wider than this (a footprint side in metres) cast none: their walls meet the ground.
    static constexpr float kMaxFootprint = 8.0f;
    // Lifted off the ground so that the disc never fights with the plane it lies on.
    static constexpr float kLift = 0.03f;
    // The share of the radius that is fully dark; it fades from there to the rim.
    static constexpr float kCore = 0.6f;

    // The blobs of all the items, on the planes among them.
    static std::vector<Blob> find(const std::vector<DrawItem>& items);
    // The blobs of `casters` (planes among them cast none) on `planes`.
    static std::vector<Blob> find(const std::vector<DrawItem>& casters,
                                  const std::vector<const DrawItem*>& planes);
    // The planes among the items.
    static void collectPlanes(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& planes);

    // A disc as triangles of corners (x, y, z, the share of the blob's strength): `segments`
    // around, a dark core and a ring fading to the rim.
    struct DiscCorner {
        glm::vec3 position;
        float shade;
    };
    static void addDisc(const Blob& blob, int segments, std::vector<DiscCorner>& corners,
                        std::vector<std::uint32_t>& indices);
};

}  // namespace engine
