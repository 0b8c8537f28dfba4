#pragma once
// The soft round shadows under what stands or moves: a dark disc on the highest ground plane
// beneath each shape that is small enough to be a thing rather than a building, fading as it
// rises above the ground. Both renderers draw the same blobs.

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

    static std::vector<Blob> find(const std::vector<DrawItem>& items);
};

}  // namespace engine
