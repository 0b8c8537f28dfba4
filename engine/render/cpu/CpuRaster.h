#pragma once
// Draws triangles on the CPU into a frame of 32-bit pixels, for windows whose OpenGL is itself a
// software rasterizer (that one runs every shader through a general pipeline; the town's shading
// is colours worked out by vertex, which this draws directly). Triangles are set up and sorted
// into 128-pixel tiles as they come; finish() then draws the tiles on several threads, each tile
// with its own depth buffer, in the order the triangles came.
//
// Coordinates are OpenGL's clip space; the frame's rows run from the top. Depth is OpenGL's
// window depth (0 near, 1 far), cleared to 1 each frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/cpu/TileWorkers.h"

namespace engine {

struct RasterVertex {
    glm::vec4 clip{0, 0, 0, 1};
    glm::vec3 color{0.0f};  // 0 to 1
    float alpha = 1;        // shadows: how much light is taken away
};

class CpuRaster {
  public:
    static constexpr int kTile = 128;

    enum class Mode : std::uint8_t {
        Solid,   // front faces (clockwise as the eye sees them) nearer than what is there, writing depth
        Shadow,  // darkens by its alpha where it is not behind what is there; either side, no depth
        Sky,     // either side, only where nothing was drawn (depth 1)
        Sun,     // as Sky, coloured by pixel with Shading::sky() through setSun()'s view
    };
    // Where each channel's byte sits in a pixel (bit shifts); the fourth byte is set to 255.
    struct Channels {
        int red = 0, green = 8, blue = 16;
    };
    // How many pixels of a span are worked out at once: one, four (SSE2) or eight (AVX2, with
    // shadows four at a time). Each does the same arithmetic in the same order, so all draw the
    // same pixels.
    enum class Path : std::uint8_t { Scalar, Sse2, Avx2 };
    // The widest path this build and processor run.
    static Path bestPath();
    static bool runs(Path path) { return path <= bestPath(); }

    // `helpers`: threads that draw beside the caller. A path this processor cannot run is taken as
    // the widest that it can.
    explicit CpuRaster(int helpers, Path path = bestPath());
    ~CpuRaster();
    CpuRaster(const CpuRaster&) = delete;
    CpuRaster& operator=(const CpuRaster&) = delete;

    // Starts a frame. The frame before may still be drawing (start()): frames are set up and drawn
    // alternately in two sets of tiles.
    void begin(glm::ivec2 size, glm::vec3 clearColor, Channels channels);
    // The view that Sun triangles look along.
    void setSun(const glm::mat4& inverseViewProjection, glm::vec3 eye);
    // Adds a triangle; `bias` moves its depth towards the eye (window depth units).
    void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode,
                  float bias = 0);
    // Adds the triangles of `indices` (three a triangle) into `vertices`; vertices are projected
    // once however many triangles share them.
    void mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
              std::size_t indexCount, Mode mode, float bias = 0);
    // What is laid over each finished tile before it goes into the frame (the UI): the tile's
    // pixels from its top left, `pitch` pixels a row, and where it lies in the frame.
    using Overlay =
        std::function<void(std::uint32_t* tile, int pitch, int left, int top, int right, int bottom)>;
    // Draws what was added into `pixels` (the frame's size, `pitch` pixels a row).
    void finish(std::uint32_t* pixels, int pitch, const Overlay* overlay = nullptr);
    // finish() in two steps: the drawing threads start on the frame, and the caller may set up the
    // next one meanwhile; wait() joins in with the tiles left and returns when all are drawn.
    // `pixels` must stay until then. Without drawing threads start() does nothing and wait() it all.
    // With `window` larger than the frame, `pixels` is a frame of the window's size instead: each
    // tile once drawn is stretched over its part of it (each window pixel takes the nearest), and
    // the overlay is laid over that part.
    void start(std::uint32_t* pixels, int pitch, Overlay overlay = nullptr, glm::ivec2 window = {0, 0});
    void wait();
    bool drawing() const { return drawing_ != nullptr; }
    Path path() const { return path_; }

    glm::ivec2 size() const { return in_->size; }
    // Triangles set up since begin() (after clipping and culling).
    long triangles() const { return static_cast<long>(in_->setups.size()); }

    // A triangle as set up for drawing.
    struct Setup {
        // Where each row (at pixel centres) crosses the edges, slope y + offset: the left edges
        // first (the pixel whose centre lies on one is inside), the right ones from the end (the
        // pixel on one is outside), so that neighbours share no pixel.
        double slope[3], offset[3];
        int lefts, rights;
        double za, zb, zc;                // depth: za x + zb y + zc
        float ca[4]{}, cb[4]{}, cc[4]{};  // red, green, blue (0 to 255) and alpha, likewise
        int x0, x1, y0, y1;               // pixels that may be covered, inclusive
        Mode mode;
    };

  private:
    // A vertex on screen: pixels (rows from the top), window depth, and the sides of the view it
    // lies beyond (kBehind: behind the near plane, where the screen position means nothing).
    struct Projected {
        double x, y, z;
        unsigned code;
    };
    static constexpr unsigned kBehind = 32;
    Projected project(const glm::vec4& clip) const;
    void setUp(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode, float bias);
    // `z` already moved by the bias.
    void setUp(const RasterVertex* v[3], double x[3], double y[3], double z[3], Mode mode);
    // A frame as set up: what its tiles are drawn from.
    struct Scene {
        glm::ivec2 size{0, 0};
        glm::ivec2 tiles{0, 0};
        Channels channels;
        std::uint32_t clear = 0;
        std::vector<Setup> setups;
        std::vector<std::vector<std::uint32_t>> bins;  // by tile, the setups that may touch it, in order
        glm::mat4 sunInverse{1.0f};
        glm::vec3 sunEye{0.0f};
        // Where it is drawn.
        std::uint32_t* pixels = nullptr;
        int pitch = 0;
        Overlay overlay;
        glm::ivec2 window{0, 0};   // stretched over a window of this size, when it is larger
        std::vector<int> columns;  // then, by window column, the frame's column
    };
    void drawTile(const Scene& sc, int tile, int thread);
    // A drawn tile into the frame: copied, or stretched over its part of the window.
    static void copyTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                         int bottom);
    // `band`: the drawing thread's, kBand rows of the window.
    static void stretchTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                            int bottom, std::uint32_t* band);
    void span(const Scene& sc, const Setup& s, int y, int lo, int hi, std::uint32_t* row, float* depth) const;

    static constexpr int kPad = 8;  // past a tile's last row, for eight pixels at a time
    Path path_;
    TileWorkers workers_;
    Scene scenes_[2];
    Scene* in_ = &scenes_[0];   // being set up
    Scene* drawing_ = nullptr;  // being drawn by start(), until wait()
    std::vector<Projected> projected_;
    // By thread, the tile being drawn: its colours and depth, which stay in the core's cache until
    // the finished tile is copied into the frame.
    std::vector<std::vector<std::uint32_t>> colour_;
    std::vector<std::vector<float>> depth_;
    // By thread, rows of a tile stretched over the window, laid under the overlay before they go.
    static constexpr int kBand = 16;
    std::vector<std::vector<std::uint32_t>> band_;
};

}  // namespace engine
