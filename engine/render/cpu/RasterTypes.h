#pragma once
// What the CPU rasterizer's parts (CpuRaster, TriangleSetup, RasterSpans) hand one another: corners
// in clip space, how a triangle meets what is drawn, where a pixel's bytes go, how many pixels of a
// span are worked out at once, and triangles as set up for drawing, sorted into tiles.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

struct RasterVertex {
    glm::vec4 clip{0, 0, 0, 1};  // OpenGL's clip space
    glm::vec3 color{0.0f};       // 0 to 1
    float alpha = 1;             // shadows: how much light is taken away
};

enum class RasterMode : std::uint8_t {
    Solid,   // front faces (clockwise as the eye sees them) nearer than what is there, writing depth
    Shadow,  // darkens by its alpha where it is not behind what is there; either side, no depth
    Sky,     // either side, only where nothing was drawn (depth 1)
    Sun,     // as Sky, coloured by pixel with Shading::sky() through the frame's sun view
};

// Where each channel's byte sits in a pixel (bit shifts); the fourth byte is set to 255.
struct RasterChannels {
    int red = 0, green = 8, blue = 16;

    std::uint32_t pack(int r, int g, int b) const {
        return 0xff000000u | static_cast<std::uint32_t>(r) << red | static_cast<std::uint32_t>(g) << green |
               static_cast<std::uint32_t>(b) << blue;
    }
};

// How many pixels of a span are worked out at once: one, four (SSE2) or eight (AVX2, with shadows
// four at a time). Each does the same arithmetic in the same order, so all draw the same pixels.
enum class RasterPath : std::uint8_t { Scalar, Sse2, Avx2 };

// A triangle as set up for drawing, in pixels with rows from the top.
struct RasterSetup {
    // Where each row (at pixel centres) crosses the edges, slope y + offset: the left edges first
    // (the pixel whose centre lies on one is inside), the right ones from the end (the pixel on one is
    // outside), so that neighbours share no pixel.
    double slope[3], offset[3];
    int lefts, rights;
    double za, zb, zc;                // window depth: za x + zb y + zc
    float ca[4]{}, cb[4]{}, cc[4]{};  // red, green, blue (0 to 255) and alpha, likewise
    int x0, x1, y0, y1;               // pixels that may be covered, inclusive
    RasterMode mode;
};

// The triangles of a run of a frame's pieces, as set up, and by tile (across, then down) the ones
// that may touch it, in the order they came.
struct RasterChunk {
    std::vector<RasterSetup> setups;
    std::vector<std::vector<std::uint32_t>> bins;
};

}  // namespace engine
