// The map's ground from a scene's standing shapes: which shapes are surfaces of which kind, which
// are blocks and which are left out; flat roofs told from pavements; the drawing order; the town's
// bounds; streets along lane links.

#include "game/hud/MapScenery.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawItem.h"

namespace game {
namespace {

using engine::ShapeKind;

// Builds a draw item as a scene would hold it. The size goes into the extents as full lengths, not
// half ones, and the matrix carries no scale.
engine::DrawItem shape(ShapeKind kind, glm::vec3 at, glm::vec3 size, glm::vec3 color, float yaw = 0,
                       float pitch = 0) {
    engine::DrawItem item;
    item.kind = kind;
    // Read from the right: the shape is pitched about its own x axis first, then turned about the
    // vertical, then moved. In another order a pitched and turned shape would lean a different
    // way.
    item.model = glm::translate(glm::mat4(1), at) *
                 glm::rotate(glm::mat4(1), glm::radians(yaw), glm::vec3(0, 1, 0)) *
                 glm::rotate(glm::mat4(1), glm::radians(pitch), glm::vec3(1, 0, 0));
    item.extents = size;
    item.color = color;
    return item;
}

// Each shape gets a scenery of its own, so nothing lies below it or beside it to change its kind.
// No area after finish() means the shape was left out.
std::optional<MapKind> kindOf(const engine::DrawItem& item) {
    MapScenery s;
    s.addShape(item);
    s.finish();
    if (s.areas().empty()) return std::nullopt;
    return s.areas().front().kind;
}

TEST(MapScenery, ShapesBecomeSurfacesAndBlocksByFormAndColour) {
    const glm::vec3 asphalt{0.24f, 0.25f, 0.27f}, paving{0.66f, 0.64f, 0.6f};
    struct Case {
        const char* what;
        engine::DrawItem shape;
        std::optional<MapKind> kind;
    };
    // Many rows differ from a neighbour in one respect, so that a single rule decides. The
    // pavement slab and the kerb share colour and width, but 73 against 0.3 in depth keeps one and
    // drops the other. The house stands from 20 to 36, its centre being at 28 with a height of 16,
    // while the bench is only 1 high and is dropped.
    const Case cases[] = {
        {"the sea", shape(ShapeKind::Plane, {0, 0.5f, 0}, {200, 1, 80}, {0.13f, 0.33f, 0.55f}),
         MapKind::Water},
        {"fields", shape(ShapeKind::Plane, {0, 19.9f, 0}, {300, 1, 300}, {0.38f, 0.52f, 0.28f}),
         MapKind::Park},
        {"a beach", shape(ShapeKind::Plane, {0, 1.2f, 0}, {100, 1, 140}, {0.86f, 0.78f, 0.55f}),
         MapKind::Sand},
        {"a street", shape(ShapeKind::Plane, {0, 20, 0}, {14, 1, 460}, asphalt), MapKind::Street},
        {"the ground", shape(ShapeKind::Plane, {0, 20, 0}, {560, 1, 65}, {0.6f, 0.58f, 0.54f}),
         MapKind::Paving},
        {"a railway yard, brown", shape(ShapeKind::Plane, {0, 20, 0}, {70, 1, 34}, {0.36f, 0.3f, 0.26f}),
         MapKind::Paving},
        {"a pavement slab", shape(ShapeKind::Box, {0, 20.075f, 0}, {4.5f, 0.15f, 73}, paving),
         MapKind::Paving},
        {"a kerb, too narrow", shape(ShapeKind::Box, {0, 20.1f, 0}, {4.5f, 0.17f, 0.3f}, paving),
         std::nullopt},
        {"a parking bay's white lines",
         shape(ShapeKind::Box, {0, 20, 0}, {3, 0.02f, 5.5f}, {0.95f, 0.95f, 0.95f}), std::nullopt},
        {"a small mat", shape(ShapeKind::Box, {0, 20, 0}, {3, 0.1f, 3}, paving), std::nullopt},
        {"a house", shape(ShapeKind::Box, {0, 28, 0}, {22, 16, 18}, {0.6f, 0.34f, 0.28f}), MapKind::Block},
        {"a house turned", shape(ShapeKind::Box, {0, 28, 0}, {22, 16, 18}, {0.6f, 0.34f, 0.28f}, 30),
         MapKind::Block},
        {"a tower", shape(ShapeKind::Cylinder, {0, 35, 0}, {5, 30, 5}, {0.8f, 0.8f, 0.82f}), MapKind::Block},
        {"a wall, too thin", shape(ShapeKind::Box, {0, 10, 0}, {0.8f, 20, 110}, {0.5f, 0.46f, 0.4f}),
         std::nullopt},
        {"a bench, too low", shape(ShapeKind::Box, {0, 20.5f, 0}, {2, 1, 6}, {0.5f, 0.33f, 0.2f}),
         std::nullopt},
        {"a lamp post", shape(ShapeKind::Cylinder, {0, 22, 0}, {0.3f, 4, 0.3f}, asphalt), std::nullopt},
        {"a tree's crown", shape(ShapeKind::Sphere, {0, 25, 0}, {3, 3.2f, 3}, {0.22f, 0.48f, 0.2f}),
         std::nullopt},
        {"a pitched roof",
         shape(ShapeKind::Box, {0, 30, 0}, {22.8f, 0.3f, 10.6f}, {0.62f, 0.26f, 0.18f}, 0, 28), std::nullopt},
    };
    // Compares optionals, so a shape that should be left out fails here if it yields any area at
    // all.
    for (const Case& c : cases) EXPECT_EQ(kindOf(c.shape), c.kind) << c.what;
}

TEST(MapScenery, AFlatRoofIsABlockWhereAPavementOnTheGroundIsPaving) {
    MapScenery s;
    // Dark enough that a flat slab of it counts as a street, which is why the square on the ground
    // is expected as Street below.
    const glm::vec3 grey{0.32f, 0.31f, 0.3f};
    // Ground at height 20, covering -50 to 50 both ways. The next two slabs lie over it, the last
    // one does not.
    s.addShape(shape(ShapeKind::Plane, {0, 20, 0}, {100, 1, 100}, {0.6f, 0.58f, 0.54f}));
    // Its underside is at 28, 8 above the ground, and that gap makes it a block.
    s.addShape(shape(ShapeKind::Box, {10, 28.2f, 0}, {41, 0.4f, 23}, grey));   // a showroom's roof
    s.addShape(shape(ShapeKind::Box, {-30, 20.1f, 0}, {30, 0.2f, 20}, grey));  // a dark square
    // As high as the roof, but at x 195 to 205 it is past the ground's edge at 50. With no ground
    // to measure from it stays a surface, the second Street in the list.
    s.addShape(shape(ShapeKind::Box, {200, 28.2f, 0}, {10, 0.4f, 10}, grey));  // nothing below it
    s.finish();
    std::vector<MapKind> kinds;
    for (const auto& a : s.areas()) kinds.push_back(a.kind);
    // Surfaces from the lowest up, then the blocks.
    EXPECT_EQ(kinds,
              (std::vector<MapKind>{MapKind::Paving, MapKind::Street, MapKind::Street, MapKind::Block}));
    // The roof's own left edge, 10 less half of 41, which shows that the block is this slab and
    // not the one at x 200.
    EXPECT_FLOAT_EQ(s.areas().back().low.x, 10 - 20.5f);
}

TEST(MapScenery, DrawsLowToHighBlocksLastAndBoundsTheTownByItsStreetsAndBlocks) {
    MapScenery s;
    // Added first though it must come out last: the shapes go in out of order, so the order
    // expected below cannot be that of adding. The house covers x 289 to 311.
    s.addShape(shape(ShapeKind::Box, {300, 28, 140}, {22, 16, 18}, {0.6f, 0.34f, 0.28f}));
    s.addShape(shape(ShapeKind::Plane, {320, 20.02f, 300}, {14, 1, 460}, {0.24f, 0.25f, 0.27f}));
    // Reaches from x -1500 to 3000; counted in, it would swamp the town's bounds.
    s.addShape(shape(ShapeKind::Plane, {750, 0.5f, -1240}, {4500, 1, 2519}, {0.13f, 0.33f, 0.55f}));
    // Paving starts at x 245, further left than the house, yet the low x expected below is 289, so
    // paving does not widen the town either.
    s.addShape(shape(ShapeKind::Plane, {525, 20, 330}, {560, 1, 400}, {0.6f, 0.58f, 0.54f}));
    // Lies at 20.05, just over the street at 20.02, so it is drawn after it. With half its width
    // added at the end it reaches x 387.
    s.addStreet({320, 180}, {380, 180}, 14, 20.05f);
    s.finish();
    std::vector<MapKind> kinds;
    for (const auto& a : s.areas()) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<MapKind>{MapKind::Water, MapKind::Paving, MapKind::Street, MapKind::Street,
                                           MapKind::Block}));
    // The sea reaches far beyond; the town is its street and its house.
    EXPECT_FLOAT_EQ(s.townLow().x, 289);
    // The y of these bounds is the world's z: the long street is centred on 300 and 460 long, so
    // it runs from 70 to 530.
    EXPECT_FLOAT_EQ(s.townLow().y, 70);
    // Set by the lane link, 380 + 7, not by a shape.
    EXPECT_FLOAT_EQ(s.townHigh().x, 387);
    EXPECT_FLOAT_EQ(s.townHigh().y, 530);
}

TEST(MapScenery, AnAreaWhollyOnOneOfItsOwnKindIsLeftOut) {
    MapScenery s;
    const glm::vec3 ground{0.6f, 0.58f, 0.54f}, slab{0.66f, 0.64f, 0.6f}, asphalt{0.24f, 0.25f, 0.27f};
    s.addShape(shape(ShapeKind::Plane, {0, 20, 0}, {100, 1, 100}, ground));
    s.addShape(
        shape(ShapeKind::Box, {-30, 20.075f, 0}, {4.5f, 0.15f, 40}, slab));  // on the ground: shows nothing
    // Lies between the ground and the next slab. That slab is wholly on the ground too, but what
    // shows around it is street, so it must stay.
    s.addShape(shape(ShapeKind::Plane, {20, 20.02f, 0}, {14, 1, 100}, asphalt));
    s.addShape(shape(ShapeKind::Box, {20, 20.075f, 0}, {4.5f, 0.15f, 40}, slab));  // on the street: shows
    // Covers x 35 to 55 while the ground ends at 50, so the part beyond would be missing from the
    // map if it were dropped.
    s.addShape(shape(ShapeKind::Box, {45, 20.075f, 0}, {20, 0.15f, 40}, slab));    // half off the ground
    s.finish();
    std::vector<float> kept;
    // The middle in x tells the areas apart: ground 0, street 20, the slab on it 20, the
    // overhanging one 45. The dropped slab would show up as -30.
    for (const auto& a : s.areas()) kept.push_back((a.low.x + a.high.x) / 2);
    EXPECT_EQ(kept, (std::vector<float>{0, 20, 20, 45}));
}

TEST(MapScenery, AStreetAlongALinkRunsOnByHalfItsWidthAtEachEnd) {
    MapScenery s;
    // Half of 14 is added at both ends and to both sides: x from -7 to 67, y from -7 to 7. Links
    // that meet at a point thus cover the corner between them.
    s.addStreet({0, 0}, {60, 0}, 14, 20);
    // Two equal ends give no direction to lay a width across.
    s.addStreet({5, 5}, {5, 5}, 14, 20);  // no length: nothing
    s.finish();
    // Must hold before front() is used, and proves that the link without length added nothing.
    ASSERT_EQ(s.areas().size(), 1u);
    const MapScenery::Area& a = s.areas().front();
    EXPECT_EQ(a.kind, MapKind::Street);
    EXPECT_EQ(a.count, 4);
    EXPECT_FLOAT_EQ(a.low.x, -7);
    EXPECT_FLOAT_EQ(a.high.x, 67);
    EXPECT_FLOAT_EQ(a.low.y, -7);
    EXPECT_FLOAT_EQ(a.high.y, 7);
}

}  // namespace
}  // namespace game
