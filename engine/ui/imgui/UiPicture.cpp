/*
 * Keeps the UI as a picture in memory and repaints the parts whose triangles changed. update()
 * hashes the draw data tile by tile, compares the result with the hashes of the last repaint, has
 * ImGuiRasterizer redraw the differing rectangles and lists the tiles that hold something.
 * layOver() blends those listed runs over a frame with AVX2, SSE2 or plain code, which share the
 * same rounding. hashes_ and last_ trade places after a repaint, so the order of steps in update()
 * matters.
 */
#include "engine/ui/imgui/UiPicture.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attribute and __builtin_cpu_supports are GCC extensions that Clang shares. They let
// this one function use AVX2 while the rest is built for plain x86-64, the choice being made at
// run time.
#define KS_UI_AVX2 1
#endif

namespace engine {

namespace {
#if defined(KS_UI_AVX2)
// Lays `count` pixels of the picture over `to` eight at a time, as the four-pixel loop in
// UiPicture::layOver, for processors that have AVX2; returns how many it laid (a multiple of 8).
__attribute__((target("avx2"))) int layEight(const std::uint8_t* from, std::uint32_t* to, int count,
                                             bool swap) {
    const __m256i zero = _mm256_setzero_si256(), alphas = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    int x = 0;
    for (; x + 8 <= count; x += 8, from += 32, to += 8) {
        const __m256i ui8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        // The mask is -1 when all eight alphas are zero. The picture is premultiplied, so such
        // pixels add nothing and the frame can stay untouched.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(ui8, alphas), zero)) == -1) continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
        // (A lambda would not take this function's target.)
        __m256i src[2] = {_mm256_unpacklo_epi8(ui8, zero), _mm256_unpackhi_epi8(ui8, zero)};
        // Unpacking works within each 128-bit half, so the pixels are not in plain order here; the
        // pack at the end works by halves too and restores it.
        const __m256i under[2] = {_mm256_unpacklo_epi8(dst, zero), _mm256_unpackhi_epi8(dst, zero)};
        __m256i out[2];
        for (int k = 0; k < 2; ++k) {
            if (swap) src[k] = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src[k], 0xc6), 0xc6);
            // 0xff copies each pixel's alpha over its four channels, so keep is 255 - alpha in
            // every one. The 0xc6 above swaps channels 0 and 2 and leaves green and alpha in
            // place.
            const __m256i keep =
                _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src[k], 0xff), 0xff));
            // Divides by 255 with rounding, without a division: 200 * 127 + 128 = 25528, plus its
            // own upper byte 99 is 25627, and shifted right by 8 gives 100 (exactly 99.6). The
            // largest sum, 255 * 255 + 128 + 254 = 65407, still fits 16 unsigned bits.
            __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(under[k], keep), half);
            t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
            out[k] = _mm256_adds_epu16(src[k], t);
        }
        // The frame's alpha byte is forced to 255, so the result is opaque whatever was there.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), alphas));
    }
    return x;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// Mixes a value's bytes into `hash` eight at a time (a multiply and a shift each): every UI
// triangle is hashed every frame, so a byte at a time cost a share of the frame.
template <typename T>
std::uint64_t mix(std::uint64_t hash, const T& value) {
    // The size is rounded up to whole words and the rest zeroed: a 4-byte colour is hashed as 8
    // bytes, the last four zero. A type with padding inside would bring stray bytes in and make
    // equal values differ.
    unsigned char bytes[(sizeof(T) + 7) / 8 * 8] = {};
    std::memcpy(bytes, &value, sizeof(T));
    for (std::size_t i = 0; i < sizeof(bytes); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        // Multiplying by an odd number and folding in the shifted upper bits can both be undone,
        // so from the same hash two different words lead to different results. The order of the
        // words counts as well.
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// More rectangles than this are drawn as the one that holds them all.
constexpr std::size_t kMostChanges = 8;
}  // namespace

// Makes the next update() repaint the whole window and, with covered_ empty, layOver() lay nothing
// until then. The old pixels stay in picture_ but shows() no longer offers them.
void UiPicture::clear() {
    valid_ = false;
    last_.clear();
    hashes_.clear();
    covered_.clear();
}

void UiPicture::hashTiles(const ImDrawData& data, glm::ivec2 window) {
    // Rounded up so that a partial tile at the edge counts: 1280 by 720 gives 40 by 23 tiles, the
    // last row 16 pixels high.
    tiles_ = {(window.x + kTile - 1) / kTile, (window.y + kTile - 1) / kTile};
    hashes_.assign(static_cast<std::size_t>(tiles_.x) * tiles_.y, 0);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;
            // Clip rectangle and texture go into each triangle's hash, so a moved clip changes the
            // tiles although the vertices stay the same.
            std::uint64_t command = mix(mix(14695981039346656037ull, cmd.ClipRect), cmd.GetTexID());
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                std::uint64_t triangle = command;
                for (unsigned int k = 0; k < 3; ++k) {
                    const ImDrawVert& v = list->VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    triangle = mix(mix(mix(triangle, v.pos), v.uv), v.col);
                    x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y), x1 = std::max(x1, v.pos.x),
                    y1 = std::max(y1, v.pos.y);
                }
                // The box is cut to the clip rectangle, so hidden parts do not mark tiles; a
                // triangle with nothing left of its box is passed over.
                x0 = std::max(x0, cmd.ClipRect.x), y0 = std::max(y0, cmd.ClipRect.y);
                x1 = std::min(x1, cmd.ClipRect.z), y1 = std::min(y1, cmd.ClipRect.w);
                if (x1 <= x0 || y1 <= y0) continue;
                // Errs towards too many tiles: a box from 30.5 to 64 marks columns 0 to 2, though
                // it merely touches the edge of the third. A slanted triangle likewise marks its
                // whole box. That can cost extra redrawing but misses no changed pixel.
                const int c0 = std::clamp(static_cast<int>(std::floor(x0)) / kTile, 0, tiles_.x - 1);
                const int c1 = std::clamp(static_cast<int>(std::ceil(x1)) / kTile, 0, tiles_.x - 1);
                const int r0 = std::clamp(static_cast<int>(std::floor(y0)) / kTile, 0, tiles_.y - 1);
                const int r1 = std::clamp(static_cast<int>(std::ceil(y1)) / kTile, 0, tiles_.y - 1);
                for (int r = r0; r <= r1; ++r) {
                    for (int c = c0; c <= c1; ++c) {
                        std::uint64_t& tile = hashes_[static_cast<std::size_t>(r) * tiles_.x + c];
                        // Chaining the triangles makes their order count, since swapping two that
                        // overlap changes the picture. The | 1 keeps a touched tile from hashing
                        // to 0, which stands for an empty one.
                        tile = mix(tile ? tile : 14695981039346656037ull, triangle) | 1;
                    }
                }
            }
        }
    }
}

bool UiPicture::findChanges(glm::ivec2 window) {
    changes_.clear();
    // With no usable picture there is nothing to compare with, so the whole window counts as
    // changed.
    if (!valid_ || last_.size() != hashes_.size()) {
        changes_.push_back({0, 0, window.x, window.y});
        return true;
    }
    // Runs of changed tiles along each row; a run under one of the same columns extends it.
    std::vector<std::size_t> open, next;
    for (int r = 0; r < tiles_.y; ++r) {
        next.clear();
        for (int c = 0; c < tiles_.x;) {
            const std::size_t at = static_cast<std::size_t>(r) * tiles_.x;
            if (hashes_[at + c] == last_[at + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < tiles_.x && hashes_[at + end] != last_[at + end]) ++end;
            // Cut to the window, as the last column and row of tiles may reach past it.
            const Rect run{c * kTile, r * kTile, std::min(end * kTile, window.x),
                           std::min((r + 1) * kTile, window.y)};
            // `open` holds the indices of rectangles that reach down to this row; indices, because
            // changes_ may move its storage as it grows. Columns 2 and 3 changed in rows 1 and 2
            // become one rectangle from (64, 32) to (128, 96).
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return changes_[i].left == run.left && changes_[i].right == run.right;
            });
            if (above != open.end()) {
                changes_[*above].bottom = run.bottom;
                next.push_back(*above);
            } else {
                next.push_back(changes_.size());
                changes_.push_back(run);
            }
            c = end;
        }
        // Rectangles this row did not extend drop out here, so one cannot grow across a row where
        // its columns were unchanged.
        std::swap(open, next);
    }
    // Each rectangle costs a pass over the draw data, so a scattered change is merged into one
    // box. Unchanged tiles inside it are repainted to the same content.
    if (changes_.size() > kMostChanges) {
        Rect all = changes_.front();
        for (const Rect& r : changes_) {
            all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
        }
        changes_.assign(1, all);
    }
    return !changes_.empty();
}

// Reads this frame's hashes_, so it must run before update() swaps them away. A tile that has just
// become empty is in changes_ but not here.
void UiPicture::findCovered(glm::ivec2 window) {
    covered_.clear();
    for (int r = 0; r < tiles_.y; ++r) {
        const std::size_t at = static_cast<std::size_t>(r) * tiles_.x;
        for (int c = 0; c < tiles_.x;) {
            if (!hashes_[at + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < tiles_.x && hashes_[at + end]) ++end;
            covered_.push_back(
                {c * kTile, r * kTile, std::min(end * kTile, window.x), std::min((r + 1) * kTile, window.y)});
            c = end;
        }
    }
}

bool UiPicture::update(const ImDrawData& data, glm::ivec2 window) {
    if (window != glm::ivec2(picture_.width(), picture_.height())) {
        valid_ = false;
        picture_ = Image(window.x, window.y, {0, 0, 0, 0});
    }
    hashTiles(data, window);
    const bool redrawn = findChanges(window);
    redrawnPixels_ = 0;
    // Leaving early is sound because equal hashes mean that last_ and covered_ still describe the
    // picture.
    if (!redrawn) return false;
    for (const Rect& r : changes_) {
        // Each area is cleared before it is drawn, so a widget that has gone leaves no trace: its
        // tiles went from a hash to 0 and count as changed.
        ImGuiRasterizer::draw(data, r, picture_);
        redrawnPixels_ += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    }
    findCovered(window);
    valid_ = true;
    // This frame's hashes become the ones to compare with; the old buffer is refilled by the next
    // hashTiles().
    std::swap(hashes_, last_);
    return true;
}

// The vector paths look at redShift alone, taking 16 to mean blue at 0 and anything else to mean
// red at 0 and blue at 16. The shifts must therefore be one of these two pairs for the row ends,
// done in plain code, to match.
void UiPicture::layOver(std::uint32_t* pixels, int pitch, int redShift, int blueShift, Rect area) const {
    const int width = picture_.width();
    const std::uint8_t* ui = picture_.data();
#if defined(__SSE2__)
    // Four pixels at a time, in 16 bits a channel; a frame with its red byte at 16 takes the
    // picture's red and blue the other way round. Four transparent pixels are left as they are.
    const bool swap = redShift == 16;
    const __m128i zero = _mm_setzero_si128(), alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
#endif
    for (const Rect& run : covered_) {
        if (run.bottom <= area.top || run.top >= area.bottom || run.right <= area.left ||
            run.left >= area.right) {
            continue;
        }
        const int left = std::max(run.left, area.left), right = std::min(run.right, area.right);
        const int top = std::max(run.top, area.top), bottom = std::min(run.bottom, area.bottom);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* from = ui + (static_cast<std::size_t>(y) * width + left) * 4;
            // The source is addressed in window coordinates, the target from the area's corner:
            // with the area starting at column 50, a run at 64 is written 14 pixels into the row.
            std::uint32_t* to =
                pixels + static_cast<std::ptrdiff_t>(y - area.top) * pitch + (left - area.left);
            int x = left;
#if defined(KS_UI_AVX2)
            // The widest loop goes first and each next one takes what is left: 47 pixels split
            // into 40 here, 4 with SSE2 and 3 one by one.
            if (kHasAvx2) {
                const int laid = layEight(from, to, right - left, swap);
                x += laid;
                from += laid * 4;
                to += laid;
            }
#endif
#if defined(__SSE2__)
            for (; x + 4 <= right; x += 4, from += 16, to += 4) {
                const __m128i ui4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(ui4, alphas), zero)) == 0xffff) continue;
                const auto blend = [&](__m128i src, __m128i dst) {
                    if (swap)
                        src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xc6),
                                                  0xc6);  // R and B change places
                    const __m128i keep =
                        _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff));
                    __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, keep), half);  // dst * keep / 255, rounded
                    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                    return _mm_adds_epu16(src, t);
                };
                const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
                const __m128i out =
                    _mm_packus_epi16(blend(_mm_unpacklo_epi8(ui4, zero), _mm_unpacklo_epi8(dst, zero)),
                                     blend(_mm_unpackhi_epi8(ui4, zero), _mm_unpackhi_epi8(dst, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(out, alphas));
            }
#endif
            // Uses the same formula as the vector loops, so no seam shows where they hand over.
            for (; x < right; ++x, from += 4, ++to) {
                const std::uint32_t a = from[3];
                if (a == 0) continue;
                // Blending would give the same, since nothing of the frame is kept at full alpha;
                // this just skips the sums.
                if (a == 255) {
                    *to = 0xff000000u | std::uint32_t{from[0]} << redShift | std::uint32_t{from[1]} << 8 |
                          std::uint32_t{from[2]} << blueShift;
                    continue;
                }
                // With alpha 128 keep is 127: a frame value of 200 leaves 100, and a premultiplied
                // 64 on top makes 164.
                const std::uint32_t keep = 255 - a;
                const std::uint32_t p = *to;
                // Premultiplied over: what is there keeps (1 - alpha) of itself.
                const auto over = [&](std::uint32_t src, int shift) {
                    const std::uint32_t t = ((p >> shift) & 0xffu) * keep + 128;  // dst * keep / 255, rounded
                    return std::min<std::uint32_t>(255, src + ((t + (t >> 8)) >> 8)) << shift;
                };
                *to = 0xff000000u | over(from[0], redShift) | over(from[1], 8) | over(from[2], blueShift);
            }
        }
    }
}

}  // namespace engine
