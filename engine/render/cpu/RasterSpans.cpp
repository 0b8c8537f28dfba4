#include "engine/render/cpu/RasterSpans.h"

#include <algorithm>
#include <cmath>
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
inline bool rowSpan(const RasterSetup& s, int y, int x0, int x1, int& lo, int& hi) {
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
// four-pixel loop in RasterSpans::span. What stays the same along the triangle is set up once.
__attribute__((target("avx2"))) void rowsEight(const RasterSetup& s, bool solid, int x0, int x1, int y0,
                                               int y1, int left, int top, int pitch, int redShift,
                                               int blueShift, std::uint32_t* colour, float* depth) {
    const __m256 lanes = _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256 zxv = _mm256_set1_ps(static_cast<float>(s.za));
    const __m256 rxv = _mm256_set1_ps(s.ca[0]), gxv = _mm256_set1_ps(s.ca[1]), bxv = _mm256_set1_ps(s.ca[2]);
    const __m256 zero = _mm256_setzero_ps(), top255 = _mm256_set1_ps(255.0f), far = _mm256_set1_ps(1.0f);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i red = _mm_cvtsi32_si128(redShift), blue = _mm_cvtsi32_si128(blueShift);
    for (int y = y0; y <= y1; ++y) {
        int lo, hi;
        if (!rowSpan(s, y, x0, x1, lo, hi)) continue;
        std::uint32_t* row = colour + (y - top) * pitch - left;
        float* rowDepth = depth + (y - top) * pitch - left;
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

RasterPath RasterSpans::bestPath() {
#if defined(KS_RASTER_AVX2)
    if (kHasAvx2) return RasterPath::Avx2;
#endif
#if defined(__SSE2__)
    return RasterPath::Sse2;
#else
    return RasterPath::Scalar;
#endif
}

RasterSpans::RasterSpans(RasterPath path, const Frame& frame, int pitch)
    : path_(std::min(path, bestPath())), frame_(frame), pitch_(pitch) {}

void RasterSpans::draw(const RasterSetup& s, int x0, int x1, int y0, int y1, int left, int top,
                       std::uint32_t* colour, float* depth) const {
#if defined(KS_RASTER_AVX2)
    if (path_ == RasterPath::Avx2 && (s.mode == RasterMode::Solid || s.mode == RasterMode::Sky)) {
        rowsEight(s, s.mode == RasterMode::Solid, x0, x1, y0, y1, left, top, pitch_, frame_.channels.red,
                  frame_.channels.blue, colour, depth);
        return;
    }
#endif
    for (int y = y0; y <= y1; ++y) {
        int lo, hi;
        if (!rowSpan(s, y, x0, x1, lo, hi)) continue;
        span(s, y, lo, hi, colour + (y - top) * pitch_ - left, depth + (y - top) * pitch_ - left);
    }
}

void RasterSpans::span(const RasterSetup& s, int y, int lo, int hi, std::uint32_t* row, float* depth) const {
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
    if (path_ != RasterPath::Scalar && s.mode == RasterMode::Shadow) {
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
    if (path_ != RasterPath::Scalar && (s.mode == RasterMode::Solid || s.mode == RasterMode::Sky)) {
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
        const __m128 z0v = _mm_set1_ps(fz0), zxv = _mm_set1_ps(zx);
        const __m128 r0v = _mm_set1_ps(r + 0.5f), g0v = _mm_set1_ps(g + 0.5f), b0v = _mm_set1_ps(b + 0.5f);
        const __m128 rxv = _mm_set1_ps(rx), gxv = _mm_set1_ps(gx), bxv = _mm_set1_ps(bx);
        const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), far = _mm_set1_ps(1.0f);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i redShift = _mm_cvtsi32_si128(frame_.channels.red),
                      blueShift = _mm_cvtsi32_si128(frame_.channels.blue);
        const bool solid = s.mode == RasterMode::Solid;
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
        case RasterMode::Solid:
            for (; x < hi; ++x) {
                const auto off = static_cast<float>(x - lo);
                const float z = fz0 + zx * off;
                if (z < depth[x]) {
                    depth[x] = z;
                    row[x] = frame_.channels.pack(channelAt(r + 0.5f, rx, off), channelAt(g + 0.5f, gx, off),
                                                  channelAt(b + 0.5f, bx, off));
                }
            }
            break;
        case RasterMode::Shadow:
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
        case RasterMode::Sky:
            for (; x < hi; ++x) {
                const auto off = static_cast<float>(x - lo);
                if (depth[x] >= 1.0f) {
                    row[x] = frame_.channels.pack(channelAt(r + 0.5f, rx, off), channelAt(g + 0.5f, gx, off),
                                                  channelAt(b + 0.5f, bx, off));
                }
            }
            break;
        case RasterMode::Sun: {
            const float ndcY = 1.0f - (fy + 0.5f) / static_cast<float>(frame_.size.y) * 2.0f;
            for (; x < hi; ++x) {
                if (depth[x] < 1.0f) continue;
                const float ndcX =
                    (static_cast<float>(x) + 0.5f) / static_cast<float>(frame_.size.x) * 2.0f - 1.0f;
                const glm::vec4 far = frame_.sunInverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
                const glm::vec3 c =
                    Shading::sky(glm::normalize(glm::vec3(far) / far.w - frame_.sunEye)) * 255.0f;
                row[x] = frame_.channels.pack(toByte(c.r), toByte(c.g), toByte(c.b));
            }
            break;
        }
    }
}

}  // namespace engine
