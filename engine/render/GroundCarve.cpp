/*
 * Turns level planes into rectangles that do not overlap within a height band. cut() copies the
 * planes into decks, sorts them by height and hands each band to cutBand(), which lays a grid over
 * the deck sides, gives each cell to one deck and joins cells into larger rectangles. update() is
 * the cached way in and calls cut() only when its input differs from the last. Neither checks
 * cuttable(), so the caller must pass only planes that satisfy it.
 */
#include "engine/render/GroundCarve.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>

namespace engine {

namespace {
constexpr float kSquare = 1e-4f;

// The size is half width times half depth, a quarter of the area, which is enough to tell the
// smaller of two decks.
struct Deck {
    float x0, x1, z0, z1, top, size;
    glm::vec3 color;
};

std::vector<float> edges(const std::vector<Deck>& decks, bool alongX) {
    std::vector<float> e;
    for (const Deck& d : decks) {
        e.push_back(alongX ? d.x0 : d.z0);
        e.push_back(alongX ? d.x1 : d.z1);
    }
    std::sort(e.begin(), e.end());
    // Only exactly equal sides fall together; two that differ by a hair leave a thin column or row
    // between them.
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

// Cuts one band of decks into pieces: the grid of all their sides, each cell given to the smallest
// deck over it, and cells of one deck merged along rows and then across them.
void cutBand(const std::vector<Deck>& decks, int layer, std::vector<GroundPiece>& out) {
    const std::vector<float> xs = edges(decks, true), zs = edges(decks, false);
    if (xs.size() < 2 || zs.size() < 2) return;
    const std::size_t first = out.size();
    // Open strips by (first column, last column, deck): the piece they grow.
    std::map<std::tuple<std::size_t, std::size_t, int>, std::size_t> open, next;
    std::vector<int> owner(xs.size() - 1);
    for (std::size_t r = 0; r + 1 < zs.size(); ++r) {
        // No deck side runs through the inside of a cell, so testing its middle settles the whole
        // cell.
        const float zm = 0.5f * (zs[r] + zs[r + 1]);
        for (std::size_t c = 0; c + 1 < xs.size(); ++c) {
            const float xm = 0.5f * (xs[c] + xs[c + 1]);
            int best = -1;
            for (std::size_t d = 0; d < decks.size(); ++d) {
                const Deck& k = decks[d];
                if (xm < k.x0 || xm > k.x1 || zm < k.z0 || zm > k.z1) continue;
                // Between decks of equal size the earlier one in the list keeps the cell.
                if (best < 0 || k.size < decks[static_cast<std::size_t>(best)].size)
                    best = static_cast<int>(d);
            }
            owner[c] = best;
        }
        next.clear();
        for (std::size_t c = 0; c < owner.size();) {
            const int d = owner[c];
            std::size_t end = c + 1;
            while (end < owner.size() && owner[end] == d) ++end;
            if (d >= 0) {
                // A piece grows only while the next row has the same deck over the same columns. A
                // small square in the middle of a large one gives five pieces: a full strip, a row
                // of left, square and right, and another full strip.
                const auto key = std::make_tuple(c, end, d);
                const auto above = open.find(key);
                std::size_t piece;
                if (above != open.end()) {
                    piece = above->second;
                } else {
                    piece = out.size();
                    const Deck& k = decks[static_cast<std::size_t>(d)];
                    GroundPiece p;
                    p.color = k.color;
                    p.layer = layer;
                    p.center = {xs[c], k.top, zs[r]};  // the low corner until the piece is done
                    out.push_back(p);
                }
                out[piece].size = {xs[end] - xs[c], zs[r + 1] - out[piece].center.z};
                next[key] = piece;
            }
            c = end;
        }
        // Strips this row did not continue drop out here, so a piece never grows across a gap.
        std::swap(open, next);
    }
    // Each piece held its low corner while it grew; now its middle.
    for (std::size_t i = first; i < out.size(); ++i) {
        // Only this band's pieces are moved, as those before first already hold their middle.
        out[i].center.x += 0.5f * out[i].size.x;
        out[i].center.z += 0.5f * out[i].size.y;
    }
}
}  // namespace

float GroundPiece::radius() const {
    return 0.5f * glm::length(size);
}

bool GroundCarve::cuttable(const DrawItem& plane) {
    if (plane.kind != ShapeKind::Plane) return false;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Only the rotation part is compared with the identity, so even a plane turned by 90
            // degrees about the vertical is refused.
            if (std::abs(plane.model[c][r] - (c == r ? 1.0f : 0.0f)) > kSquare) return false;
        }
    }
    return true;
}

std::vector<GroundPiece> GroundCarve::cut(const std::vector<const DrawItem*>& planes) {
    std::vector<Deck> decks;
    decks.reserve(planes.size());
    for (const DrawItem* p : planes) {
        const glm::vec3 c(p->model[3]);
        const float hx = 0.5f * p->extents.x, hz = 0.5f * p->extents.z;
        if (hx <= 0 || hz <= 0) continue;
        decks.push_back({c.x - hx, c.x + hx, c.z - hz, c.z + hz, c.y, hx * hz, p->color});
    }
    // Bands are chains of neighbours in height, so the order matters: tops at 0, 0.05 and 0.1 make
    // one band, though its ends are 0.1 apart.
    std::sort(decks.begin(), decks.end(), [](const Deck& a, const Deck& b) { return a.top < b.top; });
    std::vector<GroundPiece> pieces;
    int layer = 0;
    for (std::size_t first = 0; first < decks.size(); ++layer) {
        // A band: decks each within reach of the one below it.
        std::size_t end = first + 1;
        while (end < decks.size() && decks[end].top - decks[end - 1].top <= kOnOneAnother) ++end;
        cutBand({decks.begin() + static_cast<std::ptrdiff_t>(first),
                 decks.begin() + static_cast<std::ptrdiff_t>(end)},
                layer, pieces);
        first = end;
    }
    return pieces;
}

const std::vector<GroundPiece>& GroundCarve::update(const std::vector<const DrawItem*>& planes) {
    bool same = planes.size() == seen_.size();
    for (std::size_t i = 0; same && i < planes.size(); ++i) {
        // Planes are compared by place in the list, so the same ones in another order are cut
        // again.
        same = seen_[i] == Seen{glm::vec3(planes[i]->model[3]), planes[i]->extents, planes[i]->color};
    }
    if (same) return pieces_;
    seen_.clear();
    // Values are kept, not pointers, so the caller's items may be rebuilt between calls.
    for (const DrawItem* p : planes) seen_.push_back({glm::vec3(p->model[3]), p->extents, p->color});
    pieces_ = cut(planes);
    layers_ = 0;
    for (const GroundPiece& p : pieces_) layers_ = std::max(layers_, p.layer + 1);
    ++cuts_;
    return pieces_;
}

}  // namespace engine
