/*
 * Checks the generated meshes of the basic shapes: their size, centring, unit normals and winding
 * at each level of detail. A mesh is made per kind, not per size, and shapeLocal and shapeNormal
 * then fit its vertices to the extents, so the tests measure the fitted points. The table of cases
 * drives one parameterised test, and a separate one looks closely at the capsule's ends.
 */
#include "engine/render/ShapeMesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::ShapeKind;
using engine::ShapeMesh;

// The name serves twice: it is parsed as a shape kind and becomes part of the test's name.
struct Case {
    const char* name;
    ShapeKind kind;
    glm::vec3 extents;
};

const Case kCases[] = {
    {"box", ShapeKind::Box, {2, 3, 4}},
    {"sphere", ShapeKind::Sphere, {1, 1, 1}},
    {"capsule", ShapeKind::Capsule, {0.6f, 1.8f, 0.6f}},
    {"short capsule", ShapeKind::Capsule, {2, 1, 2}},
    {"cylinder", ShapeKind::Cylinder, {1, 2, 1}},
    {"plane", ShapeKind::Plane, {40, 1, 40}},
};

class ShapeMeshTest : public ::testing::TestWithParam<Case> {};

// Every shape, at every detail, fills its extents and no more, and its triangles face outwards, which is what
// the renderers' back-face culling relies on.
TEST_P(ShapeMeshTest, FillsItsExtentsWithOutwardTriangles) {
    const Case& c = GetParam();
    // "short capsule" is no kind of its own, so it is parsed as "capsule". The std::string makes
    // this a comparison of text and not of pointers.
    ASSERT_EQ(
        engine::parseEnum<engine::ShapeKind>(c.name == std::string("short capsule") ? "capsule" : c.name),
        c.kind);
    for (int d = 0; d < engine::kMeshDetailCount; ++d) {
        SCOPED_TRACE("detail " + std::to_string(d));
        const ShapeMesh mesh = ShapeMesh::make(c.kind, static_cast<engine::MeshDetail>(d));
        ASSERT_FALSE(mesh.indices().empty());
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices()) {
            const glm::vec3 p = ShapeMesh::shapeLocal(v, c.extents);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            EXPECT_NEAR(glm::length(ShapeMesh::shapeNormal(v, c.extents)), 1.0f, 1e-4f);
        }
        // A plane is flat, so its y extent of 1 must not show up in the measured height.
        const glm::vec3 expected =
            c.kind == ShapeKind::Plane ? glm::vec3(c.extents.x, 0, c.extents.z) : c.extents;
        for (int i = 0; i < 3; ++i) {
            // The difference gives the size and the sum tests the centring: a box 3 high runs from
            // -1.5 to 1.5.
            EXPECT_NEAR(hi[i] - lo[i], expected[i], 1e-4f) << "axis " << i;
            EXPECT_NEAR(hi[i] + lo[i], 0.0f, 1e-4f) << "axis " << i;
        }
        const auto& idx = mesh.indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const auto& a = mesh.vertices()[idx[i]];
            const auto& b = mesh.vertices()[idx[i + 1]];
            const auto& d = mesh.vertices()[idx[i + 2]];
            const glm::vec3 pa = ShapeMesh::shapeLocal(a, c.extents);
            const glm::vec3 n = glm::cross(ShapeMesh::shapeLocal(b, c.extents) - pa,
                                           ShapeMesh::shapeLocal(d, c.extents) - pa);
            if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
            const glm::vec3 centre =
                (pa + ShapeMesh::shapeLocal(b, c.extents) + ShapeMesh::shapeLocal(d, c.extents)) / 3.0f;
            // The solids are convex and centred on the origin, so a triangle's centre also points
            // outwards. A plane passes through the origin, so up is used instead.
            const glm::vec3 out = c.kind == ShapeKind::Plane ? glm::vec3(0, 1, 0) : centre;
            EXPECT_GT(glm::dot(n, out), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest does not accept spaces in parameter names.
    for (char& ch : n) ch = ch == ' ' ? '_' : ch;
    return n;
});

TEST(ShapeMesh, ACapsuleKeepsRoundEndsWhateverItsHeight) {
    const ShapeMesh mesh = ShapeMesh::make(ShapeKind::Capsule);
    // The player's capsule: 1.8 high, 0.6 wide; its ends are half-balls of radius 0.3.
    for (const auto& v : mesh.vertices()) {
        const glm::vec3 p = ShapeMesh::shapeLocal(v, {0.6f, 1.8f, 0.6f});
        // The ball's centre sits at 0.9 - 0.3 = 0.6 from the middle, on the side given by the sign
        // of cap.
        const glm::vec3 end{0, v.cap * 0.6f, 0};
        if (std::abs(p.y) > 0.6f + 1e-4f) {
            EXPECT_NEAR(glm::length(p - end), 0.3f, 1e-4f);
        }
    }
    EXPECT_FALSE(engine::parseEnum<engine::ShapeKind>("cone"));
}

}  // namespace
