#include "engine/render/cpu/CpuRaster.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Four at a time, then the rest singly: for a count of 10 the first loop writes 8 and `count & ~3`
// starts the second at 8.
void fill(std::uint32_t* to, int count, std::uint32_t value) {
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (int i = 0; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    for (int i = count & ~3; i < count; ++i) to[i] = value;
#else
    std::fill(to, to + count, value);
#endif
}

// A row of finished pixels into the frame past the caches: nothing reads it again before it is
// shown. Only whole cache lines are streamed; the parts of lines at either end, which a neighbour
// fills, are stored as usual.
void streamRow(std::uint32_t* to, const std::uint32_t* from, int width) {
    int x = 0;
#if defined(__SSE2__)
    // A line holds 16 pixels. The first loop walks up to a line's start, which the streaming
    // stores also need, as they take addresses that are multiples of 16 bytes.
    constexpr std::uintptr_t kLine = 64;
    for (; x < width && reinterpret_cast<std::uintptr_t>(to + x) % kLine != 0; ++x) to[x] = from[x];
    for (; x + 16 <= width; x += 16) {
        for (int k = 0; k < 16; k += 4) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x + k),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + k)));
        }
    }
#endif
    for (; x < width; ++x) to[x] = from[x];
}

// Runs of pieces are made of at least this many corners' work, and a few for each thread: enough
// that the threads finish together, few enough that a tile reads few bins.
constexpr long kLeastRun = 256;
constexpr long kRunsPerThread = 8;
}  // namespace

CpuRaster::CpuRaster(int helpers, Path path) : path_(std::min(path, bestPath())), workers_(helpers) {
    const auto width = static_cast<std::size_t>(workers_.width());
    scratch_.resize(width);
    depth_.resize(width);
    for (auto& d : depth_) d.resize(kTile * kTile + RasterSpans::kPad);
    colour_.resize(width);
    for (auto& c : colour_) c.resize(kTile * kTile + RasterSpans::kPad);
    band_.resize(width);
}

CpuRaster::~CpuRaster() {
    wait();
    workers_.finish();
}

int CpuRaster::begin(glm::ivec2 size, glm::vec3 clearColor, Channels channels) {
    // The other set of tiles, once all it was given to do is done.
    Scene* next = in_ == &scenes_[0] ? &scenes_[1] : &scenes_[0];
    if (next == drawing_) wait();
    workers_.wait(std::max(next->setUpTicket, next->drawTicket));
    next->setUpTicket = next->drawTicket = 0;
    in_ = next;
    in_->spans.size = glm::max(size, glm::ivec2(1));
    in_->spans.channels = channels;
    in_->tiles = (in_->spans.size + (kTile - 1)) / kTile;
    const glm::vec3 c = glm::clamp(clearColor, 0.0f, 1.0f) * 255.0f + 0.5f;
    in_->clear = channels.pack(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b));
    in_->setUp = nullptr;
    in_->pieces.clear();
    in_->callerPieces = 0;
    in_->weight = 0;
    in_->givenVertices.clear();
    in_->givenIndices.clear();
    in_->given.clear();
    return in_ == &scenes_[0] ? 0 : 1;
}

void CpuRaster::setSun(const glm::mat4& inverseViewProjection, glm::vec3 eye) {
    in_->spans.sunInverse = inverseViewProjection;
    in_->spans.sunEye = eye;
}

int CpuRaster::piece(int weight) {
    const int index = in_->callerPieces++;
    in_->pieces.push_back({index, weight});
    in_->weight += weight;
    return index;
}

void CpuRaster::triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode,
                         float bias) {
    static constexpr std::uint32_t kCorners[3] = {0, 1, 2};
    const RasterVertex corners[3] = {a, b, c};
    mesh(corners, 3, kCorners, 3, mode, bias);
}

void CpuRaster::mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
                     std::size_t indexCount, Mode mode, float bias) {
    Scene& sc = *in_;
    // Runs given one after another alike are one piece, with its indices counted from its start.
    const bool joins = !sc.pieces.empty() && sc.pieces.back().index < 0 && sc.given.back().mode == mode &&
                       sc.given.back().bias == bias;
    if (!joins) {
        sc.given.push_back({sc.givenVertices.size(), 0, sc.givenIndices.size(), 0, mode, bias});
        sc.pieces.push_back({-static_cast<int>(sc.given.size()), 0});
    }
    Given& g = sc.given.back();
    const auto base = static_cast<std::uint32_t>(g.vertexCount);
    sc.givenVertices.insert(sc.givenVertices.end(), vertices, vertices + count);
    for (std::size_t i = 0; i < indexCount; ++i) sc.givenIndices.push_back(base + indices[i]);
    g.vertexCount += count;
    g.indexCount += indexCount;
    sc.pieces.back().weight += static_cast<int>(count);
    sc.weight += static_cast<long>(count);
}

// Draws and waits in one call. A missing overlay becomes an empty function, which drawTile and
// stretchTile test for.
void CpuRaster::finish(std::uint32_t* pixels, int pitch, const Overlay* overlay) {
    start(pixels, pitch, overlay ? *overlay : Overlay());
    wait();
}

void CpuRaster::shareOut(Scene& sc) const {
    const long most = std::max(kLeastRun, sc.weight / (kRunsPerThread * threads()));
    sc.runs.clear();
    std::size_t first = 0;
    long weight = 0;
    for (std::size_t i = 0; i < sc.pieces.size(); ++i) {
        weight += sc.pieces[i].weight;
        if (weight >= most) {
            sc.runs.emplace_back(first, i + 1);
            first = i + 1;
            weight = 0;
        }
    }
    if (first < sc.pieces.size()) sc.runs.emplace_back(first, sc.pieces.size());
    if (sc.chunks.size() < sc.runs.size()) sc.chunks.resize(sc.runs.size());
}

void CpuRaster::startSetUp() {
    Scene& sc = *in_;
    if (sc.setUpTicket) return;
    shareOut(sc);
    sc.setUpTicket = workers_.add(
        {static_cast<int>(sc.runs.size()), [this, &sc](int run, int thread) { setUpRun(sc, run, thread); }});
}

void CpuRaster::start(std::uint32_t* pixels, int pitch, Overlay overlay, glm::ivec2 window) {
    wait();
    startSetUp();
    Scene& sc = *in_;
    sc.pixels = pixels;
    sc.pitch = pitch;
    sc.overlay = std::move(overlay);
    const glm::ivec2 size = sc.spans.size;
    const bool stretched = window.x >= size.x && window.y >= size.y && window != size;
    sc.window = stretched ? window : glm::ivec2(0);
    if (stretched) {
        for (auto& band : band_)
            band.resize(std::max(band.size(), static_cast<std::size_t>(kBand) * window.x));
        sc.columns.resize(static_cast<std::size_t>(window.x));
        for (int x = 0; x < window.x; ++x) {
            sc.columns[static_cast<std::size_t>(x)] =
                static_cast<int>(static_cast<long long>(x) * size.x / window.x);
        }
    }
    drawing_ = &sc;
    // Every run is set up before any tile is drawn: a tile takes triangles from all of them.
    sc.drawTicket = workers_.add(
        {sc.tiles.x * sc.tiles.y, [this, &sc](int tile, int thread) { drawTile(sc, tile, thread); }},
        sc.setUpTicket);
}

void CpuRaster::wait() {
    if (!drawing_) return;
    workers_.wait(drawing_->drawTicket);
#if defined(__SSE2__)
    _mm_sfence();
#endif
    triangles_ = 0;
    for (std::size_t r = 0; r < drawing_->runs.size(); ++r)
        triangles_ += static_cast<long>(drawing_->chunks[r].setups.size());
    drawing_ = nullptr;
}

void CpuRaster::setUpRun(Scene& sc, int run, int thread) {
    const auto [first, last] = sc.runs[static_cast<std::size_t>(run)];
    TriangleSetup to(sc.spans.size, kTile, sc.chunks[static_cast<std::size_t>(run)],
                     scratch_[static_cast<std::size_t>(thread)]);
    for (std::size_t i = first; i < last; ++i) {
        const Piece& p = sc.pieces[i];
        if (p.index >= 0) {
            sc.setUp(p.index, thread, to);
            continue;
        }
        const Given& g = sc.given[static_cast<std::size_t>(-1 - p.index)];
        to.mesh(sc.givenVertices.data() + g.firstVertex, g.vertexCount, sc.givenIndices.data() + g.firstIndex,
                g.indexCount, g.mode, g.bias);
    }
}

void CpuRaster::drawTile(const Scene& sc, int tile, int thread) {
    const glm::ivec2 size = sc.spans.size;
    const int tx = tile % sc.tiles.x, ty = tile / sc.tiles.x;
    const int left = tx * kTile, top = ty * kTile;
    const int right = std::min(left + kTile, size.x) - 1, bottom = std::min(top + kTile, size.y) - 1;
    float* depth = depth_[static_cast<std::size_t>(thread)].data();
    std::uint32_t* colour = colour_[static_cast<std::size_t>(thread)].data();
    fill(colour, kTile * kTile, sc.clear);
    fill(reinterpret_cast<std::uint32_t*>(depth), kTile * kTile, 0x3f800000u);  // 1.0f
    const RasterSpans spans(path_, sc.spans, kTile);
    for (std::size_t r = 0; r < sc.runs.size(); ++r) {
        const RasterChunk& chunk = sc.chunks[r];
        for (std::uint32_t index : chunk.bins[static_cast<std::size_t>(tile)]) {
            const RasterSetup& s = chunk.setups[index];
            spans.draw(s, std::max(s.x0, left), std::min(s.x1, right), std::max(s.y0, top),
                       std::min(s.y1, bottom), left, top, colour, depth);
        }
    }
    if (sc.window.x > 0) {
        stretchTile(sc, colour, left, top, right, bottom, band_[static_cast<std::size_t>(thread)].data());
        return;
    }
    if (sc.overlay) sc.overlay(colour, kTile, left, top, right + 1, bottom + 1);
    copyTile(sc, colour, left, top, right, bottom);
}

// Tiles do not overlap, so the threads write different pixels of the frame without a lock.
void CpuRaster::copyTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                         int bottom) {
    for (int y = top; y <= bottom; ++y) {
        streamRow(sc.pixels + static_cast<std::ptrdiff_t>(y) * sc.pitch + left, colour + (y - top) * kTile,
                  right - left + 1);
    }
}

void CpuRaster::stretchTile(const Scene& sc, const std::uint32_t* colour, int left, int top, int right,
                            int bottom, std::uint32_t* band) {
    // The window pixels whose nearest frame pixel lies in the tile: window column x takes frame
    // column x * size / window, so the tile's columns [left, right] reach from the first x with
    // x * size >= left * window to the first with x * size >= (right + 1) * window.
    const auto first = [](int at, int window, int size) {
        return static_cast<int>((static_cast<long long>(at) * window + size - 1) / size);
    };
    const int x0 = first(left, sc.window.x, sc.spans.size.x),
              x1 = first(right + 1, sc.window.x, sc.spans.size.x);
    const int y0 = first(top, sc.window.y, sc.spans.size.y),
              y1 = first(bottom + 1, sc.window.y, sc.spans.size.y);
    const int width = x1 - x0;
    if (width <= 0) return;
    const int* columns = sc.columns.data();
    // A band of rows at a time in a buffer that stays in the cache, with the overlay laid over it
    // there, then streamed into the window.
    for (int b0 = y0; b0 < y1; b0 += kBand) {
        const int b1 = std::min(b0 + kBand, y1);
        int last = -1;
        for (int y = b0; y < b1; ++y) {
            const int row = static_cast<int>(static_cast<long long>(y) * sc.spans.size.y / sc.window.y);
            std::uint32_t* out = band + (y - b0) * width;
            if (row == last) {
                std::memcpy(out, out - width, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
                continue;
            }
            last = row;
            const std::uint32_t* from = colour + (row - top) * kTile - left;
            for (int x = x0; x < x1; ++x) out[x - x0] = from[columns[x]];
        }
        if (sc.overlay) sc.overlay(band, width, x0, b0, x1, b1);
        for (int y = b0; y < b1; ++y) {
            streamRow(sc.pixels + static_cast<std::ptrdiff_t>(y) * sc.pitch + x0, band + (y - b0) * width,
                      width);
        }
    }
}

}  // namespace engine
