#include "engine/render/BlobShadows.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::DrawItem;
using engine::ShapeKind;

DrawItem item(ShapeKind kind, glm::vec3 at, glm::vec3 extents) {
    DrawItem i;
    i.kind = kind;
    i.model = glm::translate(glm::mat4(1), at);
    i.extents = extents;
    i.boundsCenter = at;
    i.boundsRadius = 0.5f * glm::length(extents);
    return i;
}

TEST(BlobShadowsTest, WhatStandsGetsABlobOnTheHighestDeckBeneathIt) {
    const std::vector<DrawItem> items = {
        item(ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}),
        item(ShapeKind::Plane, {0, 0.02f, 0}, {10, 1, 100}),  // a street on the ground
        item(ShapeKind::Capsule, {0, 1, 0}, {1, 2, 1}),       // stands on the street
        item(ShapeKind::Capsule, {30, 1, 0}, {1, 2, 1}),      // on the ground beside it
    };
    const auto blobs = engine::BlobShadows::find(items);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_NEAR(blobs[0].center.y, 0.02f + engine::BlobShadows::kLift, 1e-5f);
    EXPECT_NEAR(blobs[1].center.y, engine::BlobShadows::kLift, 1e-5f);
    EXPECT_FLOAT_EQ(blobs[0].center.x, 0);
    EXPECT_GT(blobs[0].radius, 0.5f);
}

TEST(BlobShadowsTest, NoBlobForBuildingsForWhatIsOffTheGroundFloatsHighLiesFlatOrCastsNone) {
    const int room = 0;
    const std::vector<DrawItem> items = {
        item(ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}),
        item(ShapeKind::Box, {0, 10, 0}, {20, 20, 20}),  // a building
        item(ShapeKind::Box, {300, 1, 0}, {1, 1, 1}),    // beyond the ground's edge
        item(ShapeKind::Sphere, {5, 40, 0}, {1, 1, 1}),  // high in the air
        [] {                                             // a marking on the street
            DrawItem marking = item(ShapeKind::Box, {0, 0.01f, 5}, {0.2f, 0.02f, 3});
            marking.isStatic = true;
            return marking;
        }(),
        [] {  // a short wall, standing
            DrawItem wall = item(ShapeKind::Box, {-5, 2, 5}, {3, 4, 0.2f});
            wall.isStatic = true;
            wall.castsShadow = false;
            return wall;
        }(),
        [&] {  // a ceiling's tile over a room, moving with nothing else under its parent
            DrawItem tile = item(ShapeKind::Box, {5, 4, 5}, {5, 0.1f, 5});
            tile.group = &room;
            tile.castsShadow = false;
            return tile;
        }(),
    };
    EXPECT_TRUE(engine::BlobShadows::find(items).empty());
}

TEST(BlobShadowsTest, ABlobFadesAsItsShapeRises) {
    const std::vector<DrawItem> items = {
        item(ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}),
        item(ShapeKind::Box, {0, 0.5f, 0}, {1, 1, 1}),
        item(ShapeKind::Box, {5, 1.5f, 0}, {1, 1, 1}),
    };
    const auto blobs = engine::BlobShadows::find(items);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_GT(blobs[0].strength, blobs[1].strength);
}

// The shapes of one moving thing share one blob under the lot; the same shapes standing still (or
// spread wider than a thing) each cast their own.
TEST(BlobShadowsTest, AMovingThingsShapesShareOneBlobUnderTheLot) {
    const int figure = 0, spread = 0;
    auto part = [](glm::vec3 at, glm::vec3 extents, const void* group, bool isStatic) {
        DrawItem i = item(ShapeKind::Capsule, at, extents);
        i.group = group;
        i.isStatic = isStatic;
        return i;
    };
    const std::vector<DrawItem> items = {
        item(ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}),
        part({-0.2f, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, &figure, false),  // legs, a little into the ground
        part({0.2f, 0.4f, 0}, {0.2f, 0.9f, 0.2f}, &figure, false),
        part({0, 1.3f, 0}, {0.5f, 0.8f, 0.3f}, &figure, false),  // body
        part({20, 0.5f, 0}, {1, 1, 1}, &spread, false),          // one group across the square
        part({-20, 0.5f, 0}, {1, 1, 1}, &spread, false),
        part({0, 0.5f, 20}, {1, 1, 1}, nullptr, true),  // standing scenery
        part({1, 0.5f, 20}, {1, 1, 1}, nullptr, true),
    };
    const auto blobs = engine::BlobShadows::find(items);
    ASSERT_EQ(blobs.size(), 5u);
    EXPECT_NEAR(blobs[0].center.x, 0, 1e-5f);  // under the figure's middle, on the ground
    EXPECT_NEAR(blobs[0].center.y, engine::BlobShadows::kLift, 1e-5f);
    EXPECT_GT(blobs[0].radius, 0.4f);  // wider than the figure's 0.6, not much more
    EXPECT_LT(blobs[0].radius, 0.6f);
    EXPECT_FLOAT_EQ(blobs[0].strength, blobs[3].strength);  // standing on the ground: full
    EXPECT_FLOAT_EQ(blobs[1].center.x, 20);
    EXPECT_FLOAT_EQ(blobs[2].center.x, -20);
}

// The baked and the gathered blobs are meshes of discs: every corner within the blob, the core at
// the blob's strength and the rim clear, and the triangles in range.
TEST(BlobShadowsTest, ADiscIsACoreAndARingFadingToTheRim) {
    std::vector<engine::BlobShadows::DiscCorner> corners;
    std::vector<std::uint32_t> indices;
    const engine::Blob a{{1, 0.03f, 2}, 2.0f, 0.5f}, b{{-3, 0.03f, 0}, 1.0f, 0.25f};
    engine::BlobShadows::addDisc(a, 12, corners, indices);
    engine::BlobShadows::addDisc(b, 12, corners, indices);
    ASSERT_EQ(corners.size(), 2u * 25u);
    ASSERT_EQ(indices.size(), 2u * 12u * 9u);
    for (std::uint32_t i : indices) EXPECT_LT(i, corners.size());
    for (std::size_t i = 0; i < 25; ++i) {
        const float d = glm::length(corners[i].position - a.center);
        EXPECT_LE(d, a.radius + 1e-5f);
        EXPECT_FLOAT_EQ(corners[i].position.y, a.center.y);
        if (d > a.radius - 1e-4f) {
            EXPECT_FLOAT_EQ(corners[i].shade, 0.0f);
        } else if (d < a.radius * engine::BlobShadows::kCore + 1e-4f) {
            EXPECT_FLOAT_EQ(corners[i].shade, a.strength);
        }
    }
    for (std::size_t i = 25; i < 50; ++i)
        EXPECT_LE(glm::length(corners[i].position - b.center), b.radius + 1e-5f);
}

}  // namespace
