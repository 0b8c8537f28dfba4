/*
 * Checks how overlapping level decks are carved into ground pieces, so that each spot shows the
 * deck lying highest there. The helpers build decks as draw items and look up which pieces lie
 * over a point. The tests pass them through the static cut, which returns pieces with centre,
 * size, colour and layer, and through the stateful update, which keeps its last result and counts
 * its cuts. Carving takes pointers, so the vector of decks has to outlive the call.
 */
#include "engine/render/GroundCarve.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::DrawItem;
using engine::GroundCarve;
using engine::GroundPiece;
using engine::ShapeKind;

// The size is given as x and z, with a fixed 1 as the y extent. The radius is half the diagonal:
// 30 by 40 gives 0.5 * 50 = 25.
DrawItem deck(glm::vec3 at, glm::vec2 size, glm::vec3 color) {
    DrawItem i;
    i.kind = ShapeKind::Plane;
    i.model = glm::translate(glm::mat4(1), at);
    i.extents = {size.x, 1, size.y};
    i.color = color;
    i.boundsCenter = at;
    i.boundsRadius = 0.5f * glm::length(size);
    return i;
}

// The pointers aim into the caller's vector, so they hold only while it lives and does not
// reallocate.
std::vector<const DrawItem*> pointers(const std::vector<DrawItem>& items) {
    std::vector<const DrawItem*> p;
    for (const DrawItem& i : items) p.push_back(&i);
    return p;
}

// What the pieces show at a point of the ground: the colours and heights of all pieces over it.
std::vector<const GroundPiece*> over(const std::vector<GroundPiece>& pieces, float x, float z) {
    // The comparisons below are strict, so a point exactly on a piece's edge counts as outside.
    // Probes must stay clear of the edges, or they find nothing.
    std::vector<const GroundPiece*> found;
    for (const GroundPiece& p : pieces) {
        if (std::abs(x - p.center.x) < 0.5f * p.size.x && std::abs(z - p.center.z) < 0.5f * p.size.y)
            found.push_back(&p);
    }
    return found;
}

const glm::vec3 kPavement{0.6f, 0.6f, 0.5f}, kStreet{0.2f, 0.2f, 0.2f}, kSquare{0.4f, 0.3f, 0.2f},
    kSea{0.1f, 0.3f, 0.5f};

TEST(GroundCarveTest, DecksOnOneAnotherBecomePiecesThatShowTheTopOneOnceEverywhere) {
    // A pavement with a street across it and a square on the street, as the town lays them.
    const std::vector<DrawItem> decks = {
        deck({0, 20.00f, 0}, {100, 80}, kPavement),
        deck({0, 20.02f, 0}, {14, 80}, kStreet),
        deck({0, 20.03f, 10}, {20, 10}, kSquare),
    };
    const std::vector<GroundPiece> pieces = GroundCarve::cut(pointers(decks));
    // The sum catches overlaps that probing could miss: a street left whole over an uncut pavement
    // would add 14 * 80 = 1120 to the 8000.
    double area = 0;
    for (const GroundPiece& p : pieces) area += static_cast<double>(p.size.x) * p.size.y;
    EXPECT_NEAR(area, 100.0 * 80.0, 1e-3) << "the pieces cover the pavement once, no more";
    struct Probe {
        float x, z;
        glm::vec3 color;
        float top;
    };
    // The square spans x -10 to 10 and the street x -7 to 7, so the probe at (8, 10) tests the
    // part of the square that overhangs the street and lies straight on the pavement.
    for (const Probe& probe :
         {Probe{-30, 0, kPavement, 20.00f}, Probe{0, -30, kStreet, 20.02f}, Probe{0, 10, kSquare, 20.03f},
          Probe{8, 10, kSquare, 20.03f}, Probe{45, 35, kPavement, 20.00f}}) {
        const auto found = over(pieces, probe.x, probe.z);
        ASSERT_EQ(found.size(), 1u) << "at " << probe.x << ", " << probe.z;
        EXPECT_EQ(found[0]->color, probe.color) << "at " << probe.x << ", " << probe.z;
        EXPECT_FLOAT_EQ(found[0]->center.y, probe.top);
    }
    // Cells of one deck merge: three bands across (above, beside and below the square) of three
    // pieces each, not the fifteen cells of the grid.
    EXPECT_LE(pieces.size(), 9u);
}

TEST(GroundCarveTest, DecksAtClearlyDifferentHeightsAreKeptWholeInBandsOfTheirOwn) {
    const std::vector<DrawItem> decks = {
        deck({0, 0.5f, 0}, {400, 400}, kSea),        // the sea below
        deck({0, 20.0f, 0}, {100, 100}, kPavement),  // the town above it
    };
    const std::vector<GroundPiece> pieces = GroundCarve::cut(pointers(decks));
    ASSERT_EQ(pieces.size(), 2u);
    const auto found = over(pieces, 0, 0);
    ASSERT_EQ(found.size(), 2u) << "the sea is not cut away beneath the town";
    EXPECT_NE(found[0]->layer, found[1]->layer);
    // The order of the pieces is not relied on: the sea is picked by its height, and layers must
    // count up from the lowest band.
    const GroundPiece& sea = found[0]->center.y < found[1]->center.y ? *found[0] : *found[1];
    EXPECT_EQ(sea.layer, 0);
    EXPECT_EQ(sea.size, glm::vec2(400, 400));
}

TEST(GroundCarveTest, OnlyLevelSquarePlanesAreCut) {
    DrawItem level = deck({5, 1, 5}, {10, 10}, kStreet);
    EXPECT_TRUE(GroundCarve::cuttable(level));
    DrawItem turned = level;
    // glm::rotate multiplies on the right, so the deck turns about its own centre. It stays level
    // here, but its sides leave the x and z axes.
    turned.model = glm::rotate(level.model, 0.3f, glm::vec3(0, 1, 0));
    EXPECT_FALSE(GroundCarve::cuttable(turned));
    DrawItem tilted = level;
    tilted.model = glm::rotate(level.model, 0.1f, glm::vec3(1, 0, 0));
    EXPECT_FALSE(GroundCarve::cuttable(tilted));
    DrawItem box = level;
    box.kind = ShapeKind::Box;
    EXPECT_FALSE(GroundCarve::cuttable(box));
}

TEST(GroundCarveTest, UpdateCutsAgainOnlyWhenADeckChanges) {
    std::vector<DrawItem> decks = {deck({0, 0, 0}, {50, 50}, kPavement),
                                   deck({0, 0.02f, 0}, {10, 50}, kStreet)};
    GroundCarve carve;
    const std::size_t first = carve.update(pointers(decks)).size();
    carve.update(pointers(decks));
    EXPECT_EQ(carve.cuts(), 1u);
    EXPECT_EQ(carve.layers(), 1);
    // Just the model changes; boundsCenter keeps its old value. The street is found at x = 20 only
    // if both the change check and the cut go by the model.
    decks[1].model = glm::translate(glm::mat4(1), glm::vec3(20, 0.02f, 0));  // the street moved
    const std::vector<GroundPiece>& moved = carve.update(pointers(decks));
    EXPECT_EQ(carve.cuts(), 2u);
    ASSERT_EQ(over(moved, 20, 0).size(), 1u);
    EXPECT_EQ(over(moved, 20, 0)[0]->color, kStreet);
    EXPECT_EQ(over(moved, 0, 0)[0]->color, kPavement);
    // The street first splits the pavement into two, three pieces in all. Moved to x 15 to 25 it
    // ends flush with the pavement's edge at 25, which leaves two, hence first - 1.
    EXPECT_GE(moved.size(), first - 1);
    EXPECT_TRUE(carve.update({}).empty());
    EXPECT_EQ(carve.layers(), 0);
}

}  // namespace
