#pragma once
// Draws set-up triangles into a tile of the CPU rasterizer, held in the cache: each row's span of
// pixel centres inside the edges, with its depth test and colour, one, four or eight pixels at a
// time (the path). A pixel's depth and colour are worked out from its span's start, so that no error
// adds up along it and every path gives the same bytes.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/cpu/RasterTypes.h"

namespace engine {

class RasterSpans {
  public:
    // Pixels a tile's buffers reach past its last row, for eight pixels at a time.
    static constexpr int kPad = 8;
    // What the frame's spans share: its size, its pixels' layout, and the view Sun triangles look along.
    struct Frame {
        glm::ivec2 size{0, 0};
        RasterChannels channels;
        glm::mat4 sunInverse{1.0f};  // the inverse of the view and projection
        glm::vec3 sunEye{0.0f};
    };

    // The widest path this build and processor run.
    static RasterPath bestPath();

    // `pitch`: the tile's pixels a row. A path this processor cannot run is taken as the widest that
    // it can.
    RasterSpans(RasterPath path, const Frame& frame, int pitch);

    RasterPath path() const { return path_; }
    // Draws the rows [y0, y1], within columns [x0, x1], of `s` into a tile whose top left pixel is
    // (left, top) of the frame: its colours and depths, from that pixel.
    void draw(const RasterSetup& s, int x0, int x1, int y0, int y1, int left, int top, std::uint32_t* colour,
              float* depth) const;

  private:
    // Row `y`'s pixels [lo, hi); `row` and `depth` are indexed by the frame's column.
    void span(const RasterSetup& s, int y, int lo, int hi, std::uint32_t* row, float* depth) const;

    RasterPath path_;
    const Frame& frame_;
    int pitch_;
};

}  // namespace engine
