#pragma once
// Draws triangles on the CPU into a frame of 32-bit pixels, for windows whose OpenGL is itself a
// software rasterizer (that one runs every shader through a general pipeline; the town's shading
// is colours worked out by vertex, which this draws directly), and for frames without a window.
//
// A frame is a list of pieces added in order: the caller's, each of which its set-up function turns
// into triangles (a mesh whose corners it places and shades), and triangles given whole. Once the
// frame starts, the drawing threads first set the pieces up, a run of them at a time (TriangleSetup),
// each run into bins of its own by 128-pixel tile; then they draw the tiles (RasterSpans), each with
// its own depth buffer, a tile's triangles in the order their pieces came. So the caller's thread only
// gathers the pieces, and however the work is shared out, every pixel comes out the same.
//
// Coordinates are OpenGL's clip space; the frame's rows run from the top. Depth is OpenGL's window
// depth (0 near, 1 far), cleared to 1 each frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/render/cpu/RasterSpans.h"
#include "engine/render/cpu/RasterTypes.h"
#include "engine/render/cpu/TileWorkers.h"
#include "engine/render/cpu/TriangleSetup.h"

namespace engine {

class CpuRaster {
  public:
    static constexpr int kTile = 128;
    using Mode = RasterMode;
    using Channels = RasterChannels;
    using Path = RasterPath;

    // The widest path this build and processor run.
    static Path bestPath() { return RasterSpans::bestPath(); }
    static bool runs(Path path) { return path <= bestPath(); }

    // `helpers`: threads that set up and draw beside the caller. A path this processor cannot run is
    // taken as the widest that it can.
    explicit CpuRaster(int helpers, Path path = bestPath());
    ~CpuRaster();
    CpuRaster(const CpuRaster&) = delete;
    CpuRaster& operator=(const CpuRaster&) = delete;

    // Threads that may set up and draw at once, the caller's included; a set-up is told which one it
    // runs on (below this), for room of its own.
    int threads() const { return workers_.width(); }

    // What sets up the caller's pieces: piece `index` (counting the frame's pieces as piece() added
    // them) adds its triangles to `to`, on drawing thread `thread`. Pieces are set up in any order and
    // several at once, so a set-up reads only what stays the same until the frame is drawn.
    using SetUp = std::function<void(int index, int thread, TriangleSetup& to)>;

    // Starts a frame. The frame before may still be drawing (start()): frames are set up and drawn
    // alternately in two sets of tiles. Returns the set this frame takes (0 or 1): what the caller
    // keeps for its pieces may be kept a set, until the frame is drawn.
    int begin(glm::ivec2 size, glm::vec3 clearColor, Channels channels);
    // What sets up the frame's pieces that piece() adds.
    void setUpBy(SetUp setUp) { in_->setUp = std::move(setUp); }
    // The view that Sun triangles look along.
    void setSun(const glm::mat4& inverseViewProjection, glm::vec3 eye);
    // Adds the caller's next piece, of about `weight` corners' work (by which the pieces are shared
    // out among the threads); returns its index.
    int piece(int weight);
    // Adds a triangle, or the triangles of `indices` (three a triangle) into `vertices`, given whole:
    // copied now and set up in their turn among the pieces. `bias` moves the depth towards the eye
    // (window depth units).
    void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode,
                  float bias = 0);
    void mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
              std::size_t indexCount, Mode mode, float bias = 0);
    // What is laid over each finished tile before it goes into the frame (the UI): the tile's
    // pixels from its top left, `pitch` pixels a row, and where it lies in the frame.
    using Overlay =
        std::function<void(std::uint32_t* tile, int pitch, int left, int top, int right, int bottom)>;
    // Sets up and draws what was added into `pixels` (the frame's size, `pitch` pixels a row).
    void finish(std::uint32_t* pixels, int pitch, const Overlay* overlay = nullptr);
    // Has the drawing threads start on setting the frame's pieces up, while the frame before may
    // still be drawing; no piece may be added after. start() does it if it was not done.
    void startSetUp();
    // finish() in two steps: the drawing threads start on the frame (its tiles once it is set up),
    // and the caller may gather the next one meanwhile; wait() joins in with the work left and
    // returns when all is drawn. `pixels` must stay until then. Without drawing threads nothing is
    // done before wait(). Only one frame is drawn at a time: start() waits for the one before.
    // With `window` larger than the frame, `pixels` is a frame of the window's size instead: each
    // tile once drawn is stretched over its part of it (each window pixel takes the nearest), and
    // the overlay is laid over that part.
    void start(std::uint32_t* pixels, int pitch, Overlay overlay = nullptr, glm::ivec2 window = {0, 0});
    void wait();
    bool drawing() const { return drawing_ != nullptr; }
    Path path() const { return path_; }

    glm::ivec2 size() const { return in_->spans.size; }
    // Triangles set up for the frame drawn last (after clipping and culling).
    long triangles() const { return triangles_; }

  private:
    // A piece of the frame: the caller's (`index` from 0), or given whole (given[-1 - index]).
    struct Piece {
        int index;
        int weight;
    };
    struct Given {
        std::size_t firstVertex, vertexCount, firstIndex, indexCount;
        Mode mode;
        float bias;
    };
    // A frame as added: what its tiles are set up and drawn from.
    struct Scene {
        RasterSpans::Frame spans;  // its size, its pixels' layout, the sun's view
        glm::ivec2 tiles{0, 0};
        std::uint32_t clear = 0;
        SetUp setUp;
        std::vector<Piece> pieces;
        int callerPieces = 0;
        long weight = 0;
        std::vector<RasterVertex> givenVertices;
        std::vector<std::uint32_t> givenIndices;
        std::vector<Given> given;
        // The runs of pieces that are set up together ([first, last) of `pieces`), each into its chunk.
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        std::vector<RasterChunk> chunks;
        // Its set-up and its tiles as the drawing threads have them (0: not yet given them).
        TileWorkers::Ticket setUpTicket = 0, drawTicket = 0;
        // Where it is drawn.
        std::uint32_t* pixels = nullptr;
        int pitch = 0;
        Overlay overlay;
        glm::ivec2 window{0, 0};   // stretched over a window of this size, when it is larger
        std::vector<int> columns;  // then, by window column, the frame's column
    };
    // Splits the pieces into runs of about equal work, a few for each thread.
    void shareOut(Scene& sc) const;
    void setUpRun(Scene& sc, int run, int thread);
    void drawTile(const Scene& sc, int tile, int thread);
    // A drawn tile into the frame: copied, or stretched over its part of the window.
    static void copyTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                         int bottom);
    // `band`: the drawing thread's, kBand rows of the window.
    static void stretchTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                            int bottom, std::uint32_t* band);

    Path path_;
    TileWorkers workers_;
    Scene scenes_[2];
    Scene* in_ = &scenes_[0];   // being added to
    Scene* drawing_ = nullptr;  // being drawn since start(), until wait()
    long triangles_ = 0;
    // By thread: room for set-ups, and the tile being drawn: its colours and depth, which stay in
    // the core's cache until the finished tile is copied into the frame.
    std::vector<TriangleSetup::Scratch> scratch_;
    std::vector<std::vector<std::uint32_t>> colour_;
    std::vector<std::vector<float>> depth_;
    // By thread, rows of a tile stretched over the window, laid under the overlay before they go.
    static constexpr int kBand = 16;
    std::vector<std::vector<std::uint32_t>> band_;
};

}  // namespace engine
