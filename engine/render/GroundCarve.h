#pragma once
// The ground as the eye sees it. Decks that lie on one another (streets on a pavement, a square on
// a street) are cut into pieces that do not overlap, each showing the deck that is on top there,
// so that a renderer lays every pixel of the ground once instead of once for each deck. Decks at
// clearly different heights (a beach below the town) are cut apart from one another, never
// across: from the side the lower one may show.

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

struct GroundPiece {
    glm::vec3 center{0.0f};  // the middle of its top
    glm::vec2 size{0.0f};    // along x and z
    glm::vec3 color{1.0f};
    int layer = 0;  // the decks' height band, from the lowest up
    float radius() const;
};

class GroundCarve {
  public:
    // Decks whose tops are at most this far apart lie on one another.
    static constexpr float kOnOneAnother = 0.06f;

    // Whether `plane` can be cut: it lies level, its sides along the axes.
    static bool cuttable(const DrawItem& plane);
    // Cuts the planes (all cuttable); where decks of one band overlap, the smaller is on top.
    static std::vector<GroundPiece> cut(const std::vector<const DrawItem*>& planes);

    // The pieces of `planes`, cut again only when a plane moved, grew or changed colour.
    const std::vector<GroundPiece>& update(const std::vector<const DrawItem*>& planes);
    // How many bands the last update found.
    int layers() const { return layers_; }
    // How many times update() had to cut (a test reads it).
    std::size_t cuts() const { return cuts_; }

  private:
    struct Seen {
        glm::vec3 center, extents, color;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen_;
    std::vector<GroundPiece> pieces_;
    int layers_ = 0;
    std::size_t cuts_ = 0;
};

}  // namespace engine
