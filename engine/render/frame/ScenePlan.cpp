#include "engine/render/frame/ScenePlan.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// A shape smaller on screen than this radius, in pixels, is not drawn: it would cover no pixel's
// centre, or one at most.
constexpr float kLeastPixels = 0.5f;
// The fog is worked out by vertex, so a piece of ground is divided into cells no longer than this
// share of the far plane's distance (as far as its finest mesh allows).
constexpr float kGroundCell = 0.05f;

MeshDetail pieceDetail(const GroundPiece& piece, float farClip) {
    const float cells = std::max(piece.size.x, piece.size.y) / (kGroundCell * farClip);
    const int medium = ShapeMesh::planeCells(MeshDetail::Medium);
    return cells > static_cast<float>(medium) ? MeshDetail::High
           : cells > 1                        ? MeshDetail::Medium
                                              : MeshDetail::Low;
}
}  // namespace

void ScenePlan::make(const CameraView& view, float height, const SceneItems& scene) {
    const glm::vec3 eye = view.position();
    shapes_.clear();
    for (const DrawItem& item : scene.moving) {
        if (item.kind == ShapeKind::Plane || !view.sees(item.boundsCenter, item.boundsRadius)) continue;
        const float pixels = view.pixelRadius(item.boundsCenter, item.boundsRadius, height);
        if (pixels < kLeastPixels) continue;
        shapes_.push_back({glm::length(item.boundsCenter - eye), ShapeMesh::detailFor(pixels), &item});
    }
    std::sort(shapes_.begin(), shapes_.end(),
              [](const Shape& a, const Shape& b) { return a.distance < b.distance; });
    // The cut ground's bands lie on one another from the lowest up, each lifted a step; planes that
    // could not be cut lie above them all, pushed apart by their rank among themselves (seen or
    // not, so that a deck's step does not change as others leave the view): the smaller nearer.
    deckSizes_.clear();
    for (const DrawItem* plane : scene.uncut) deckSizes_.push_back(plane->boundsRadius);
    std::sort(deckSizes_.begin(), deckSizes_.end());
    steps_ = scene.groundLayers + static_cast<int>(deckSizes_.size());
    decks_.clear();
    for (const DrawItem* plane : scene.uncut) {
        if (!view.sees(plane->boundsCenter, plane->boundsRadius)) continue;
        const auto rank =
            std::lower_bound(deckSizes_.begin(), deckSizes_.end(), plane->boundsRadius) - deckSizes_.begin();
        decks_.push_back({plane, steps_ - 1 - static_cast<int>(rank)});
    }
    std::stable_sort(decks_.begin(), decks_.end(), [](const Deck& a, const Deck& b) {
        return a.plane->boundsRadius < b.plane->boundsRadius;
    });
    pieces_.clear();
    for (const GroundPiece& piece : scene.ground) {
        if (view.sees(piece.center, piece.radius()))
            pieces_.push_back({pieceDetail(piece, view.farClip()), &piece});
    }
    std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
        return a.piece->layer != b.piece->layer ? a.piece->layer < b.piece->layer : a.detail < b.detail;
    });
}

}  // namespace engine
