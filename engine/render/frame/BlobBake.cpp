#include "engine/render/frame/BlobBake.h"

#include <glm/geometric.hpp>
#include <map>
#include <utility>

#include "engine/render/frame/SceneryBake.h"

namespace engine {

namespace {
// Segments round a blob: enough for a soft disc a few metres wide. The scenery's small ones (under
// posts and signs, most of them) take fewer, their soft edge hiding the corners; what moves keeps
// the round blob, the player's own among them.
constexpr int kSegments = 12;
constexpr int kSmallSegments = 8;
constexpr float kSmallBlob = 2.0f;
// A blob smaller on screen than this radius, in pixels, is not drawn.
constexpr float kLeastPixels = 0.75f;
}  // namespace

std::vector<BlobBake::Patch> BlobBake::bake(const std::vector<DrawItem>& items,
                                            const std::vector<const DrawItem*>& planes) {
    struct Bake {
        Patch patch;
        glm::vec3 lo{1e30f}, hi{-1e30f};
    };
    std::map<std::pair<int, int>, Bake> bakes;
    for (const Blob& blob : BlobShadows::find(items, planes)) {
        Bake& b = bakes[SceneryBake::patchOf(blob.center)];
        b.lo = glm::min(b.lo, blob.center - glm::vec3(blob.radius));
        b.hi = glm::max(b.hi, blob.center + glm::vec3(blob.radius));
        ++b.patch.blobs;
        BlobShadows::addDisc(blob, blob.radius < kSmallBlob ? kSmallSegments : kSegments, b.patch.corners,
                             b.patch.indices);
    }
    std::vector<Patch> patches;
    for (auto& [key, b] : bakes) {
        b.patch.center = 0.5f * (b.lo + b.hi);
        b.patch.radius = 0.5f * glm::length(b.hi - b.lo);
        patches.push_back(std::move(b.patch));
    }
    return patches;
}

int BlobBake::gather(const CameraView& view, float height, const std::vector<DrawItem>& items,
                     const std::vector<const DrawItem*>& planes,
                     std::vector<BlobShadows::DiscCorner>& corners, std::vector<std::uint32_t>& indices) {
    int drawn = 0;
    for (const Blob& blob : BlobShadows::find(items, planes)) {
        if (!view.sees(blob.center, blob.radius) ||
            view.pixelRadius(blob.center, blob.radius, height) < kLeastPixels) {
            continue;
        }
        BlobShadows::addDisc(blob, kSegments, corners, indices);
        ++drawn;
    }
    return drawn;
}

}  // namespace engine
