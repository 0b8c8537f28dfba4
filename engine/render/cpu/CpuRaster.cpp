#include "engine/render/cpu/CpuRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "engine/render/Shading.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {
std::uint32_t pack(int r, int g, int b, const CpuRaster::Channels& ch) {
    return 0xff000000u | static_cast<std::uint32_t>(r) << ch.red | static_cast<std::uint32_t>(g) << ch.green |
           static_cast<std::uint32_t>(b) << ch.blue;
}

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

// The least whole number not below `v`, held to [least, most]; without branches.
int ceilOf(double v, int least, int most) {
    v = std::min(std::max(v, static_cast<double>(least)), static_cast<double>(most));
    const int t = static_cast<int>(v);
    return t + (t < v);
}

int toByte(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Row `y`'s span of pixel centres inside all three edges, within [x0, x1]: left edges take the
// pixel whose centre lies on them, right edges leave it, so that neighbours share no pixel.
inline bool rowSpan(const CpuRaster::Setup& s, int y, int x0, int x1, int& lo, int& hi) {
    lo = x0;
    hi = x1 + 1;
    for (int i = 0; i < s.lefts; ++i) lo = std::max(lo, ceilOf(s.slope[i] * y + s.offset[i], x0, x1 + 1));
    for (int i = 3 - s.rights; i < 3; ++i)
        hi = std::min(hi, ceilOf(s.slope[i] * y + s.offset[i], x0, x1 + 1));
    return lo < hi;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KS_RASTER_AVX2 1
// A Solid (or, with `solid` false, Sky) triangle's rows [y0, y1] within [x0, x1] of a tile whose top
// left pixel is (left, top), eight pixels at a time, for processors that have AVX2; as the
// four-pixel loop in CpuRaster::span. What stays the same along the triangle is set up once.
__attribute__((target("avx2"))) void rowsEight(const CpuRaster::Setup& s, bool solid, int x0, int x1, int y0,
                                               int y1, int left, int top, int redShift, int blueShift,
                                               std::uint32_t* colour, float* depth) {
    const __m256 lanes = _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256 zxv = _mm256_set1_ps(static_cast<float>(s.za));
    const __m256 rxv = _mm256_set1_ps(s.ca[0]), gxv = _mm256_set1_ps(s.ca[1]), bxv = _mm256_set1_ps(s.ca[2]);
    const __m256 zero = _mm256_setzero_ps(), top255 = _mm256_set1_ps(255.0f), far = _mm256_set1_ps(1.0f);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i red = _mm_cvtsi32_si128(redShift), blue = _mm_cvtsi32_si128(blueShift);
    for (int y = y0; y <= y1; ++y) {
        int lo, hi;
        if (!rowSpan(s, y, x0, x1, lo, hi)) continue;
        std::uint32_t* row = colour + (y - top) * CpuRaster::kTile - left;
        float* rowDepth = depth + (y - top) * CpuRaster::kTile - left;
        // A pixel's depth and colour are worked out from the span's start, so no error adds up
        // along it.
        const auto fy = static_cast<float>(y), flo = static_cast<float>(lo);
        const __m256 z0v = _mm256_set1_ps(static_cast<float>(s.za * lo + s.zb * y + s.zc));
        const __m256 r0v = _mm256_set1_ps(s.ca[0] * flo + s.cb[0] * fy + s.cc[0] + 0.5f);
        const __m256 g0v = _mm256_set1_ps(s.ca[1] * flo + s.cb[1] * fy + s.cc[1] + 0.5f);
        const __m256 b0v = _mm256_set1_ps(s.ca[2] * flo + s.cb[2] * fy + s.cc[2] + 0.5f);
        const __m256 length = _mm256_set1_ps(static_cast<float>(hi - lo));
        for (int x = lo; x < hi; x += 8) {
            const __m256 off = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x - lo)), lanes);
            const __m256 d = _mm256_loadu_ps(rowDepth + x);
            __m256 m = _mm256_cmp_ps(off, length, _CMP_LT_OQ);
            if (solid) {
                const __m256 z = _mm256_add_ps(z0v, _mm256_mul_ps(zxv, off));
                m = _mm256_and_ps(m, _mm256_cmp_ps(z, d, _CMP_LT_OQ));
                if (_mm256_movemask_ps(m) == 0) continue;
                _mm256_storeu_ps(rowDepth + x, _mm256_blendv_ps(d, z, m));
            } else {
                m = _mm256_and_ps(m, _mm256_cmp_ps(d, far, _CMP_GE_OQ));
                if (_mm256_movemask_ps(m) == 0) continue;
            }
            // (A lambda would not take this function's target.)
            const __m256i r = _mm256_cvttps_epi32(
                _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(r0v, _mm256_mul_ps(rxv, off)), zero), top255));
            const __m256i g = _mm256_cvttps_epi32(
                _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(g0v, _mm256_mul_ps(gxv, off)), zero), top255));
            const __m256i b = _mm256_cvttps_epi32(
                _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(b0v, _mm256_mul_ps(bxv, off)), zero), top255));
            const __m256i px =
                _mm256_or_si256(_mm256_or_si256(_mm256_sll_epi32(r, red), _mm256_slli_epi32(g, 8)),
                                _mm256_or_si256(_mm256_sll_epi32(b, blue), opaque));
            auto* at = reinterpret_cast<__m256i*>(row + x);
            _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), px, _mm256_castps_si256(m)));
        }
    }
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A channel from its value at the span's start (0.5 added, for rounding) and its step along the
// row, at `off` pixels along; held to [0, 255] and cut as the SIMD paths do (_mm_max_ps, _mm_min_ps,
// _mm_cvttps_epi32), so that every path gives the same byte.
inline int channelAt(float start, float step, float off) {
    float v = start + step * off;
    v = v > 0.0f ? v : 0.0f;
    v = v < 255.0f ? v : 255.0f;
    return static_cast<int>(v);
}
}  // namespace

CpuRaster::Path CpuRaster::bestPath() {
#if defined(KS_RASTER_AVX2)
    if (kHasAvx2) return Path::Avx2;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

CpuRaster::CpuRaster(int helpers, Path path) : path_(std::min(path, bestPath())), workers_(helpers) {
    depth_.resize(static_cast<std::size_t>(workers_.width()));
    for (auto& d : depth_) d.resize(kTile * kTile + kPad);
    colour_.resize(static_cast<std::size_t>(workers_.width()));
    band_.resize(static_cast<std::size_t>(workers_.width()));
    for (auto& c : colour_) c.resize(kTile * kTile + kPad);
}

CpuRaster::~CpuRaster() {
    wait();
}

void CpuRaster::begin(glm::ivec2 size, glm::vec3 clearColor, Channels channels) {
    // The other set of tiles, unless that is the one still drawing.
    Scene* next = in_ == &scenes_[0] ? &scenes_[1] : &scenes_[0];
    if (next == drawing_) wait();
    in_ = next;
    in_->size = glm::max(size, glm::ivec2(1));
    in_->tiles = (in_->size + (kTile - 1)) / kTile;
    in_->channels = channels;
    const glm::vec3 c = glm::clamp(clearColor, 0.0f, 1.0f) * 255.0f + 0.5f;
    in_->clear = pack(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), channels);
    in_->setups.clear();
    in_->bins.resize(static_cast<std::size_t>(in_->tiles.x) * in_->tiles.y);
    for (auto& bin : in_->bins) bin.clear();
}

void CpuRaster::setSun(const glm::mat4& inverseViewProjection, glm::vec3 eye) {
    in_->sunInverse = inverseViewProjection;
    in_->sunEye = eye;
}

void CpuRaster::triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode,
                         float bias) {
    // Only the near plane is clipped: the rest of the view's edges are the tiles', and what lies
    // beyond the far plane fails the depth test against the cleared depth.
    const float da = a.clip.z + a.clip.w, db = b.clip.z + b.clip.w, dc = c.clip.z + c.clip.w;
    if (da >= 0 && db >= 0 && dc >= 0) {
        setUp(a, b, c, mode, bias);
        return;
    }
    if (da < 0 && db < 0 && dc < 0) return;
    const RasterVertex* in[3] = {&a, &b, &c};
    const float d[3] = {da, db, dc};
    RasterVertex out[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (d[i] >= 0) out[n++] = *in[i];
        if ((d[i] >= 0) != (d[j] >= 0)) {
            const float t = d[i] / (d[i] - d[j]);
            const RasterVertex& p = *in[i];
            const RasterVertex& q = *in[j];
            out[n++] = {p.clip + (q.clip - p.clip) * t, p.color + (q.color - p.color) * t,
                        p.alpha + (q.alpha - p.alpha) * t};
        }
    }
    if (n >= 3) setUp(out[0], out[1], out[2], mode, bias);
    if (n == 4) setUp(out[0], out[2], out[3], mode, bias);
}

CpuRaster::Projected CpuRaster::project(const glm::vec4& c) const {
    Projected p;
    p.code = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) | (c.y > c.w ? 8u : 0u) |
             (c.z > c.w ? 16u : 0u) | (c.z + c.w < 0 ? kBehind : 0u);
    const double half = 0.5 / std::max(static_cast<double>(c.w), 1e-9);
    p.x = (c.x * half + 0.5) * in_->size.x;
    p.y = (0.5 - c.y * half) * in_->size.y;
    p.z = c.z * half + 0.5;
    return p;
}

void CpuRaster::mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
                     std::size_t indexCount, Mode mode, float bias) {
    projected_.resize(count);
    for (std::size_t i = 0; i < count; ++i) projected_[i] = project(vertices[i].clip);
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        const Projected& a = projected_[ia];
        const Projected& b = projected_[ib];
        const Projected& c = projected_[ic];
        // Wholly beyond one side of the view.
        if (a.code & b.code & c.code) continue;
        if ((a.code | b.code | c.code) & kBehind) {
            triangle(vertices[ia], vertices[ib], vertices[ic], mode, bias);
            continue;
        }
        const RasterVertex* v[3] = {&vertices[ia], &vertices[ib], &vertices[ic]};
        double x[3] = {a.x, b.x, c.x}, y[3] = {a.y, b.y, c.y}, z[3] = {a.z - bias, b.z - bias, c.z - bias};
        setUp(v, x, y, z, mode);
    }
}

void CpuRaster::setUp(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, Mode mode,
                      float bias) {
    const RasterVertex* v[3] = {&a, &b, &c};
    double x[3], y[3], z[3];
    for (int i = 0; i < 3; ++i) {
        const Projected p = project(v[i]->clip);
        x[i] = p.x;
        y[i] = p.y;
        z[i] = p.z - bias;
    }
    setUp(v, x, y, z, mode);
}

void CpuRaster::setUp(const RasterVertex* v[3], double x[3], double y[3], double z[3], Mode mode) {
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    // Rows run down, so the eye's clockwise front faces turn the other way here.
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        if (mode == Mode::Solid) return;
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        std::swap(z[1], z[2]);
        area = -area;
    }
    const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    // Pixels whose centres may be inside.
    Setup s;
    s.x0 = static_cast<int>(std::max(0.0, std::ceil(minX - 0.5)));
    s.x1 = static_cast<int>(std::min(static_cast<double>(in_->size.x - 1), std::floor(maxX - 0.5)));
    s.y0 = static_cast<int>(std::max(0.0, std::ceil(minY - 0.5)));
    s.y1 = static_cast<int>(std::min(static_cast<double>(in_->size.y - 1), std::floor(maxY - 0.5)));
    if (s.x0 > s.x1 || s.y0 > s.y1) return;
    s.mode = mode;
    double ea[3], eb[3], ec[3];  // edges: inside where ea x + eb y + ec >= 0 (pixel centres)
    s.lefts = s.rights = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // Positive on the inner side of the edge from vertex i to vertex j, at pixel centres.
        ea[i] = -(y[j] - y[i]);
        eb[i] = x[j] - x[i];
        ec[i] = -ea[i] * (x[i] - 0.5) - eb[i] * (y[i] - 0.5);
        if (ea[i] != 0) {
            // Where a row crosses the edge: x = slope y + offset.
            const double toX = -1.0 / ea[i];
            const int k = ea[i] > 0 ? s.lefts++ : 2 - s.rights++;
            s.slope[k] = eb[i] * toX;
            s.offset[k] = ec[i] * toX;
        } else {
            // Level: the rows on its inner side only.
            const double row = -ec[i] / eb[i];
            if (eb[i] > 0) {
                s.y0 = std::max(s.y0, static_cast<int>(std::min(std::ceil(row), 1e9)));
            } else {
                s.y1 = std::min(s.y1, static_cast<int>(std::max(std::ceil(row) - 1, -1e9)));
            }
        }
    }
    if (s.y0 > s.y1) return;
    // Planes through the three corners: f = fa x + fb y + fc at pixel (x, y)'s centre.
    const double inv = 1.0 / area;
    const auto plane = [&](double f0, double f1, double f2, double& fa, double& fb, double& fc) {
        fa = ((f1 - f0) * (y[2] - y[0]) - (f2 - f0) * (y[1] - y[0])) * inv;
        fb = ((f2 - f0) * (x[1] - x[0]) - (f1 - f0) * (x[2] - x[0])) * inv;
        fc = f0 - fa * (x[0] - 0.5) - fb * (y[0] - 0.5);
    };
    plane(z[0], z[1], z[2], s.za, s.zb, s.zc);
    // Only what the mode reads: colours, or the shadow's alpha.
    const int first = mode == Mode::Shadow ? 3 : 0, last = mode == Mode::Shadow ? 4
                                                           : mode == Mode::Sun  ? 0
                                                                                : 3;
    for (int k = first; k < last; ++k) {
        const auto at = [&](int i) {
            return k < 3 ? static_cast<double>(v[i]->color[k]) * 255.0 : static_cast<double>(v[i]->alpha);
        };
        double fa, fb, fc;
        plane(at(0), at(1), at(2), fa, fb, fc);
        s.ca[k] = static_cast<float>(fa);
        s.cb[k] = static_cast<float>(fb);
        s.cc[k] = static_cast<float>(fc);
    }
    const auto index = static_cast<std::uint32_t>(in_->setups.size());
    in_->setups.push_back(s);
    const int tx0 = s.x0 / kTile, tx1 = s.x1 / kTile, ty0 = s.y0 / kTile, ty1 = s.y1 / kTile;
    if (tx0 == tx1 && ty0 == ty1) {
        in_->bins[static_cast<std::size_t>(ty0) * in_->tiles.x + tx0].push_back(index);
        return;
    }
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            // Left out where one edge has the whole tile outside it: at the tile's corner that lies
            // farthest inside that edge, the edge is still negative.
            const double px0 = tx * kTile, px1 = px0 + kTile - 1, py0 = ty * kTile, py1 = py0 + kTile - 1;
            bool outside = false;
            for (int i = 0; i < 3 && !outside; ++i) {
                const double bx = ea[i] > 0 ? px1 : px0, by = eb[i] > 0 ? py1 : py0;
                outside = ea[i] * bx + eb[i] * by + ec[i] < 0;
            }
            if (!outside) in_->bins[static_cast<std::size_t>(ty) * in_->tiles.x + tx].push_back(index);
        }
    }
}

void CpuRaster::finish(std::uint32_t* pixels, int pitch, const Overlay* overlay) {
    start(pixels, pitch, overlay ? *overlay : Overlay());
    wait();
}

void CpuRaster::start(std::uint32_t* pixels, int pitch, Overlay overlay, glm::ivec2 window) {
    wait();
    in_->pixels = pixels;
    in_->pitch = pitch;
    in_->overlay = std::move(overlay);
    const bool stretched = window.x >= in_->size.x && window.y >= in_->size.y && window != in_->size;
    in_->window = stretched ? window : glm::ivec2(0);
    if (stretched) {
        for (auto& band : band_)
            band.resize(std::max(band.size(), static_cast<std::size_t>(kBand) * window.x));
        in_->columns.resize(static_cast<std::size_t>(window.x));
        for (int x = 0; x < window.x; ++x) {
            in_->columns[static_cast<std::size_t>(x)] =
                static_cast<int>(static_cast<long long>(x) * in_->size.x / window.x);
        }
    }
    drawing_ = in_;
    const Scene* sc = drawing_;
    workers_.start(static_cast<int>(sc->bins.size()),
                   [this, sc](int tile, int thread) { drawTile(*sc, tile, thread); });
}

void CpuRaster::wait() {
    if (!drawing_) return;
    workers_.finish();
    drawing_ = nullptr;
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void CpuRaster::drawTile(const Scene& sc, int tile, int thread) {
    const int tx = tile % sc.tiles.x, ty = tile / sc.tiles.x;
    const int left = tx * kTile, top = ty * kTile;
    const int right = std::min(left + kTile, sc.size.x) - 1, bottom = std::min(top + kTile, sc.size.y) - 1;
    float* depth = depth_[static_cast<std::size_t>(thread)].data();
    std::uint32_t* colour = colour_[static_cast<std::size_t>(thread)].data();
    fill(colour, kTile * kTile, sc.clear);
    fill(reinterpret_cast<std::uint32_t*>(depth), kTile * kTile, 0x3f800000u);  // 1.0f
    for (std::uint32_t index : sc.bins[static_cast<std::size_t>(tile)]) {
        const Setup& s = sc.setups[index];
        const int x0 = std::max(s.x0, left), x1 = std::min(s.x1, right);
        const int y0 = std::max(s.y0, top), y1 = std::min(s.y1, bottom);
#if defined(KS_RASTER_AVX2)
        if (path_ == Path::Avx2 && (s.mode == Mode::Solid || s.mode == Mode::Sky)) {
            rowsEight(s, s.mode == Mode::Solid, x0, x1, y0, y1, left, top, sc.channels.red, sc.channels.blue,
                      colour, depth);
            continue;
        }
#endif
        for (int y = y0; y <= y1; ++y) {
            int lo, hi;
            if (!rowSpan(s, y, x0, x1, lo, hi)) continue;
            span(sc, s, y, lo, hi, colour + (y - top) * kTile - left, depth + (y - top) * kTile - left);
        }
    }
    if (sc.window.x > 0) {
        stretchTile(sc, colour, left, top, right, bottom, band_[static_cast<std::size_t>(thread)].data());
        return;
    }
    if (sc.overlay) sc.overlay(colour, kTile, left, top, right + 1, bottom + 1);
    copyTile(sc, colour, left, top, right, bottom);
}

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
    const int x0 = first(left, sc.window.x, sc.size.x), x1 = first(right + 1, sc.window.x, sc.size.x);
    const int y0 = first(top, sc.window.y, sc.size.y), y1 = first(bottom + 1, sc.window.y, sc.size.y);
    const int width = x1 - x0;
    if (width <= 0) return;
    const int* columns = sc.columns.data();
    // A band of rows at a time in a buffer that stays in the cache, with the overlay laid over it
    // there, then streamed into the window.
    for (int b0 = y0; b0 < y1; b0 += kBand) {
        const int b1 = std::min(b0 + kBand, y1);
        int last = -1;
        for (int y = b0; y < b1; ++y) {
            const int row = static_cast<int>(static_cast<long long>(y) * sc.size.y / sc.window.y);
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

void CpuRaster::span(const Scene& sc, const Setup& s, int y, int lo, int hi, std::uint32_t* row,
                     float* depth) const {
    const double z0 = s.za * lo + s.zb * y + s.zc;
    const auto zx = static_cast<float>(s.za);
    const auto fz0 = static_cast<float>(z0);
    const auto fy = static_cast<float>(y);
    const auto flo = static_cast<float>(lo);
    float r = s.ca[0] * flo + s.cb[0] * fy + s.cc[0];
    float g = s.ca[1] * flo + s.cb[1] * fy + s.cc[1];
    float b = s.ca[2] * flo + s.cb[2] * fy + s.cc[2];
    float a = s.ca[3] * flo + s.cb[3] * fy + s.cc[3];
    const float rx = s.ca[0], gx = s.ca[1], bx = s.ca[2], ax = s.ca[3];
    int x = lo;
#if defined(__SSE2__)
    if (path_ != Path::Scalar && s.mode == Mode::Shadow) {
        // Four pixels at a time, each channel times keep / 256 in 16 bits, as the loop below.
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0), length = _mm_set1_ps(static_cast<float>(hi - lo));
        const __m128 z0v = _mm_set1_ps(fz0), zxv = _mm_set1_ps(zx);
        const __m128 a0v = _mm_set1_ps(a), axv = _mm_set1_ps(ax);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(256.0f);
        const __m128i none = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
        for (; x < hi; x += 4) {
            const __m128 off = _mm_add_ps(_mm_set1_ps(static_cast<float>(x - lo)), lanes);
            const __m128 z = _mm_add_ps(z0v, _mm_mul_ps(zxv, off));
            const __m128 m = _mm_and_ps(_mm_cmplt_ps(off, length), _mm_cmple_ps(z, _mm_loadu_ps(depth + x)));
            if (_mm_movemask_ps(m) == 0) continue;
            const __m128 alpha = _mm_min_ps(_mm_max_ps(_mm_add_ps(a0v, _mm_mul_ps(axv, off)), zero), one);
            const __m128i keep = _mm_cvttps_epi32(_mm_sub_ps(full, _mm_mul_ps(alpha, full)));
            const __m128i keep16 = _mm_packs_epi32(keep, keep);  // k0 k1 k2 k3, twice
            const __m128i pairs = _mm_unpacklo_epi16(keep16, keep16);
            auto* at = reinterpret_cast<__m128i*>(row + x);
            const __m128i p = _mm_loadu_si128(at);
            const auto darken = [&](__m128i channels, __m128i k) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(channels, k), half), 8);
            };
            const __m128i out = _mm_or_si128(
                _mm_packus_epi16(darken(_mm_unpacklo_epi8(p, none), _mm_unpacklo_epi32(pairs, pairs)),
                                 darken(_mm_unpackhi_epi8(p, none), _mm_unpackhi_epi32(pairs, pairs))),
                opaque);
            const __m128i mi = _mm_castps_si128(m);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(mi, out), _mm_andnot_si128(mi, p)));
        }
        return;
    }
    // Four pixels at a time: a pixel's depth and colour are worked out from the span's start, so
    // no error adds up along it.
    // The last four may reach past the span: those lanes keep what is there. The tile's rows are
    // padded, so that they never reach past its buffers.
    if (path_ != Path::Scalar && (s.mode == Mode::Solid || s.mode == Mode::Sky)) {
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
        const __m128 z0v = _mm_set1_ps(fz0), zxv = _mm_set1_ps(zx);
        const __m128 r0v = _mm_set1_ps(r + 0.5f), g0v = _mm_set1_ps(g + 0.5f), b0v = _mm_set1_ps(b + 0.5f);
        const __m128 rxv = _mm_set1_ps(rx), gxv = _mm_set1_ps(gx), bxv = _mm_set1_ps(bx);
        const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), far = _mm_set1_ps(1.0f);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i redShift = _mm_cvtsi32_si128(sc.channels.red),
                      blueShift = _mm_cvtsi32_si128(sc.channels.blue);
        const bool solid = s.mode == Mode::Solid;
        const __m128 length = _mm_set1_ps(static_cast<float>(hi - lo));
        for (; x < hi; x += 4) {
            const __m128 off = _mm_add_ps(_mm_set1_ps(static_cast<float>(x - lo)), lanes);
            const __m128 d = _mm_loadu_ps(depth + x);
            __m128 m = _mm_cmplt_ps(off, length);
            if (solid) {
                const __m128 z = _mm_add_ps(z0v, _mm_mul_ps(zxv, off));
                m = _mm_and_ps(m, _mm_cmplt_ps(z, d));
                if (_mm_movemask_ps(m) == 0) continue;
                _mm_storeu_ps(depth + x, _mm_or_ps(_mm_and_ps(m, z), _mm_andnot_ps(m, d)));
            } else {
                m = _mm_and_ps(m, _mm_cmpge_ps(d, far));
                if (_mm_movemask_ps(m) == 0) continue;
            }
            const auto channel = [&](__m128 start, __m128 step) {
                return _mm_cvttps_epi32(
                    _mm_min_ps(_mm_max_ps(_mm_add_ps(start, _mm_mul_ps(step, off)), zero), top));
            };
            const __m128i px =
                _mm_or_si128(_mm_or_si128(_mm_sll_epi32(channel(r0v, rxv), redShift),
                                          _mm_slli_epi32(channel(g0v, gxv), 8)),
                             _mm_or_si128(_mm_sll_epi32(channel(b0v, bxv), blueShift), opaque));
            auto* at = reinterpret_cast<__m128i*>(row + x);
            const __m128i mi = _mm_castps_si128(m);
            _mm_storeu_si128(at,
                             _mm_or_si128(_mm_and_si128(mi, px), _mm_andnot_si128(mi, _mm_loadu_si128(at))));
        }
        return;
    }
#endif
    // A pixel at a time, with the same arithmetic as the paths above.
    switch (s.mode) {
        case Mode::Solid:
            for (; x < hi; ++x) {
                const auto off = static_cast<float>(x - lo);
                const float z = fz0 + zx * off;
                if (z < depth[x]) {
                    depth[x] = z;
                    row[x] = pack(channelAt(r + 0.5f, rx, off), channelAt(g + 0.5f, gx, off),
                                  channelAt(b + 0.5f, bx, off), sc.channels);
                }
            }
            break;
        case Mode::Shadow:
            for (; x < hi; ++x) {
                const auto off = static_cast<float>(x - lo);
                const float z = fz0 + zx * off;
                if (z <= depth[x]) {
                    float alpha = a + ax * off;
                    alpha = alpha > 0.0f ? alpha : 0.0f;
                    alpha = alpha < 1.0f ? alpha : 1.0f;
                    const auto keep = static_cast<std::uint32_t>(256.0f - alpha * 256.0f);
                    const std::uint32_t p = row[x];
                    // Each byte times keep / 256, rounded; red and blue side by side in one multiply.
                    row[x] = 0xff000000u | ((((p & 0x00ff00ffu) * keep + 0x00800080u) >> 8) & 0x00ff00ffu) |
                             ((((p >> 8) & 0x000000ffu) * keep + 0x80u) & 0x0000ff00u);
                }
            }
            break;
        case Mode::Sky:
            for (; x < hi; ++x) {
                const auto off = static_cast<float>(x - lo);
                if (depth[x] >= 1.0f) {
                    row[x] = pack(channelAt(r + 0.5f, rx, off), channelAt(g + 0.5f, gx, off),
                                  channelAt(b + 0.5f, bx, off), sc.channels);
                }
            }
            break;
        case Mode::Sun: {
            const float ndcY = 1.0f - (fy + 0.5f) / static_cast<float>(sc.size.y) * 2.0f;
            for (; x < hi; ++x) {
                if (depth[x] < 1.0f) continue;
                const float ndcX =
                    (static_cast<float>(x) + 0.5f) / static_cast<float>(sc.size.x) * 2.0f - 1.0f;
                const glm::vec4 far = sc.sunInverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
                const glm::vec3 c = Shading::sky(glm::normalize(glm::vec3(far) / far.w - sc.sunEye)) * 255.0f;
                row[x] = pack(toByte(c.r), toByte(c.g), toByte(c.b), sc.channels);
            }
            break;
        }
    }
}

}  // namespace engine
