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

TEST(BlobShadowsTest, NoBlobForBuildingsForWhatIsOffTheGroundOrFloatsHigh) {
    const std::vector<DrawItem> items = {
        item(ShapeKind::Plane, {0, 0, 0}, {100, 1, 100}),
        item(ShapeKind::Box, {0, 10, 0}, {20, 20, 20}),  // a building
        item(ShapeKind::Box, {300, 1, 0}, {1, 1, 1}),    // beyond the ground's edge
        item(ShapeKind::Sphere, {5, 40, 0}, {1, 1, 1}),  // high in the air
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

}  // namespace
