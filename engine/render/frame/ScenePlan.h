#pragma once
// What a frame draws of the scene, and in what order, as every real-time renderer takes it: the
// moving shapes the view sees with the detail their size on screen needs, nearest first (what
// stands behind then fails the depth test before it is shaded); the planes that could not be cut,
// and the ground's cut pieces, each with its deck step (how far it is lifted towards the eye over
// the decks beneath it).

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/GroundCarve.h"
#include "engine/render/ShapeMesh.h"

namespace engine {

class ScenePlan {
  public:
    struct Shape {
        float distance;
        MeshDetail detail;
        const DrawItem* item;
    };
    struct Deck {
        const DrawItem* plane;
        int step;
    };
    struct Piece {
        MeshDetail detail;
        const GroundPiece* piece;
    };

    // The plan for `view` on a screen `height` pixels high.
    void make(const CameraView& view, float height, const SceneItems& scene);

    // Seen moving shapes other than planes, nearest first.
    const std::vector<Shape>& shapes() const { return shapes_; }
    // Seen planes that could not be cut, smallest first; lifted over the ground and one another.
    const std::vector<Deck>& decks() const { return decks_; }
    // Seen pieces of the cut ground, by band from the lowest up, then by detail; a piece's step is
    // its band.
    const std::vector<Piece>& pieces() const { return pieces_; }
    // Steps of all the decks: blob shadows are lifted over them all.
    int steps() const { return steps_; }

  private:
    std::vector<Shape> shapes_;
    std::vector<Deck> decks_;
    std::vector<Piece> pieces_;
    std::vector<float> deckSizes_;
    int steps_ = 0;
};

}  // namespace engine
