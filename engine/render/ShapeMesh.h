#pragma once
// The triangle meshes of the basic shapes, each filling a box of size 1 around the origin (the
// plane lies at y = 0), so that a renderer's extents scale them. A capsule keeps round ends under
// any extents: its vertices carry which end they belong to, and shapeLocal() places them.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kShapeKindCount = 5;

template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<std::string_view, kShapeKindCount> names{"box", "sphere", "capsule",
                                                                         "cylinder", "plane"};
};

// How finely shapes are divided: round ones around, planes into cells (for what is worked out per
// vertex). Boxes are the same at every detail. The tiniest is for shapes a few pixels across.
enum class MeshDetail { High, Medium, Low, Tiny };
inline constexpr int kMeshDetailCount = 4;

struct ShapeVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float cap = 0;  // capsules: +1 upper end, -1 lower end; 0 for every other shape
};

class ShapeMesh {
  public:
    static ShapeMesh make(ShapeKind kind, MeshDetail detail = MeshDetail::High);
    // The cells along a side of a plane at `detail`.
    static int planeCells(MeshDetail detail);
    // The detail that a shape needs when its bounding sphere covers `pixels` pixels of radius on
    // screen: finer facets than a few pixels wide are not seen.
    static MeshDetail detailFor(float pixels);

    // Where a unit-mesh vertex lands, and its normal, for a shape of `extents` (full sizes).
    static glm::vec3 shapeLocal(const ShapeVertex& v, glm::vec3 extents);
    static glm::vec3 shapeNormal(const ShapeVertex& v, glm::vec3 extents);
    // The two functions above in GLSL, for the window's vertex shader; keep them in step.
    static const char* glslFunctions();

    const std::vector<ShapeVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    void quad(ShapeVertex a, ShapeVertex b, ShapeVertex c, ShapeVertex d);
    void addBox();
    void addSphere(bool capsule, int segments, int halfRings);
    void addCylinder(int segments);
    void addPlane(int cells);

    std::vector<ShapeVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
