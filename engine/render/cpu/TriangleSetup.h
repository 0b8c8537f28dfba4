#pragma once
// Sets triangles up for the CPU rasterizer: corners projected onto the frame (a mesh's once however
// many triangles share them), cut at the near plane, back faces and what lies wholly beyond a side of
// the view left out, each row's edges and the depth and colour planes found, and each triangle sorted
// into the tiles it may touch. One set-up writes one chunk; a drawing thread may run one while others
// run theirs.

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/cpu/RasterTypes.h"

namespace engine {

class TriangleSetup {
    // A corner on screen: pixels (rows from the top), window depth, and the sides of the view it lies
    // beyond (kBehind: behind the near plane, where the screen position means nothing).
    struct Projected {
        double x, y, z;
        unsigned code;
    };

  public:
    // What a thread keeps from one mesh to the next, to spare allocations.
    class Scratch {
        friend class TriangleSetup;
        std::vector<Projected> projected_;
    };

    // Into `out`, whose bins are cleared and made one a tile, for a frame of `size` pixels in tiles of
    // `tile` pixels a side.
    TriangleSetup(glm::ivec2 size, int tile, RasterChunk& out, Scratch& scratch);

    // Adds a triangle; `bias` moves its depth towards the eye (window depth units).
    void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RasterMode mode,
                  float bias = 0);
    // Adds the triangles of `indices` (three a triangle) into `vertices`.
    void mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
              std::size_t indexCount, RasterMode mode, float bias = 0);

  private:
    static constexpr unsigned kBehind = 32;
    Projected project(const glm::vec4& clip) const;
    void setUp(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, RasterMode mode,
               float bias);
    // `z` already moved by the bias.
    void setUp(const RasterVertex* v[3], double x[3], double y[3], double z[3], RasterMode mode);

    glm::ivec2 size_, tiles_;
    int tile_;
    RasterChunk& out_;
    Scratch& scratch_;
};

}  // namespace engine
