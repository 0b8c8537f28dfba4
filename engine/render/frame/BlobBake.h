#pragma once
// Blob shadows (BlobShadows) as meshes for a renderer: those of the static scenery baked once into
// a mesh per patch of ground, those of moving things gathered into one mesh each frame, so that a
// town full of shadows costs a handful of draws.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/BlobShadows.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"

namespace engine {

class BlobBake {
  public:
    struct Patch {
        std::vector<BlobShadows::DiscCorner> corners;
        std::vector<std::uint32_t> indices;
        int blobs = 0;
        glm::vec3 center{0.0f};
        float radius = 0;
    };

    // The blobs of the static `items` on `planes`, by patch of ground.
    static std::vector<Patch> bake(const std::vector<DrawItem>& items,
                                   const std::vector<const DrawItem*>& planes);
    // Adds the discs of the moving `items` that `view` sees on a screen `height` pixels high;
    // returns how many.
    static int gather(const CameraView& view, float height, const std::vector<DrawItem>& items,
                      const std::vector<const DrawItem*>& planes,
                      std::vector<BlobShadows::DiscCorner>& corners, std::vector<std::uint32_t>& indices);
};

}  // namespace engine
