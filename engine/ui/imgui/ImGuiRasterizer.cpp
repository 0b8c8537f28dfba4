#include "engine/ui/imgui/ImGuiRasterizer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// floor() and ceil() as whole numbers, for values well inside an int's range: without SSE4.1 the
// library's take a call each, and a row of a triangle takes several.
int floorOf(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}
int ceilOf(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}
// A corner far off the screen (a map's sea) is taken to a place no screen reaches.
float onScreens(float v) {
    return std::clamp(v, -1e8f, 1e8f);
}

struct Atlas {
    const unsigned char* pixels = nullptr;
    int width = 0, height = 0;

    // Filtered as a GPU filters it (bilinear, clamped to the edge), channels 0 to 1.
    ImVec4 sample(float u, float v) const {
        const float x = u * static_cast<float>(width) - 0.5f;
        const float y = v * static_cast<float>(height) - 0.5f;
        const int ix = floorOf(onScreens(x)), iy = floorOf(onScreens(y));
        const float ax = x - static_cast<float>(ix), ay = y - static_cast<float>(iy);
        const int x0 = std::clamp(ix, 0, width - 1);
        const int x1 = std::clamp(ix + 1, 0, width - 1);
        const int y0 = std::clamp(iy, 0, height - 1);
        const int y1 = std::clamp(iy + 1, 0, height - 1);
        const auto texel = [&](int tx, int ty) {
            return pixels + (static_cast<std::size_t>(ty) * width + tx) * 4;
        };
        const unsigned char *p00 = texel(x0, y0), *p10 = texel(x1, y0), *p01 = texel(x0, y1),
                            *p11 = texel(x1, y1);
        float c[4];
        for (int i = 0; i < 4; ++i) {
            const float top = p00[i] + (p10[i] - p00[i]) * ax;
            const float bottom = p01[i] + (p11[i] - p01[i]) * ax;
            c[i] = (top + (bottom - top) * ay) * (1.0f / 255.0f);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    // The same, kept for the point last asked: nearly every triangle that is not a letter samples
    // one point, the atlas's white pixel.
    ImVec4 at(float u, float v) const {
        if (u != lastU_ || v != lastV_) {
            last_ = sample(u, v);
            lastU_ = u;
            lastV_ = v;
        }
        return last_;
    }

  private:
    mutable float lastU_ = -1, lastV_ = -1;
    mutable ImVec4 last_;
};

struct Vertex {
    float x, y, u, v;
    float c[4];
};

Vertex vertexOf(const ImDrawVert& v, ImVec2 offset, ImVec2 scale) {
    // With an offset of 100 and a scale of 2, x = 130 lands at 60 in the target.
    Vertex out{(v.pos.x - offset.x) * scale.x, (v.pos.y - offset.y) * scale.y, v.uv.x, v.uv.y, {}};
    // ImGui's default packing keeps red in the lowest byte, so the channels come out as red,
    // green, blue, alpha.
    for (int i = 0; i < 4; ++i) out.c[i] = static_cast<float>((v.col >> (8 * i)) & 0xff) * (1.0f / 255.0f);
    return out;
}

// Of the two directions of an edge exactly one owns the pixel centres on it, so triangles that
// share an edge cover each of those pixels once.
bool ownsEdge(float dx, float dy) {
    // Reversing an edge flips both signs and so the answer: (3, 0) owns, (-3, 0) does not. This
    // relies on triangle() giving all triangles one winding, so that neighbours walk a shared edge
    // in opposite directions.
    return dy < 0 || (dy == 0 && dx > 0);
}

std::uint8_t unorm(float value) {
    // Clamped before the cast, which is undefined out of range; adding 0.5 rounds to nearest, so
    // 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Blends the triangle into `target` within `clip`: colour by the source's alpha, alpha by one.
void triangle(Vertex a, Vertex b, Vertex c, const ImGuiRasterizer::Rect& clip, const Atlas& atlas,
              Image& target) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const int left = std::max(clip.left, floorOf(onScreens(std::min({a.x, b.x, c.x}))));
    const int right = std::min(clip.right, ceilOf(onScreens(std::max({a.x, b.x, c.x}))));
    const int top = std::max(clip.top, floorOf(onScreens(std::min({a.y, b.y, c.y}))));
    const int bottom = std::min(clip.bottom, ceilOf(onScreens(std::max({a.y, b.y, c.y}))));
    if (left >= right || top >= bottom) return;

    // Edge functions, each positive inside and zero on its edge: the weight of the opposite corner.
    struct Edge {
        float dx, dy, x, y;
        bool owned;
        float slope = dy != 0 ? dx / dy : 0;  // a row at py meets the edge at x + slope * (py - y)
        float at(float px, float py) const { return dx * (py - y) - dy * (px - x); }
        bool inside(float w) const { return w > 0 || (w == 0 && owned); }
    };
    const Edge ea{c.x - b.x, c.y - b.y, b.x, b.y, ownsEdge(c.x - b.x, c.y - b.y)};
    const Edge eb{a.x - c.x, a.y - c.y, c.x, c.y, ownsEdge(a.x - c.x, a.y - c.y)};
    const Edge ec{b.x - a.x, b.y - a.y, a.x, a.y, ownsEdge(b.x - a.x, b.y - a.y)};
    const float inverse = 1.0f / area;
    const bool flatUv = a.u == b.u && a.u == c.u && a.v == b.v && a.v == c.v;
    const ImVec4 flatTexel = atlas.at(a.u, a.v);
    std::uint8_t* pixels = target.data();
    const int width = target.width();
    const Edge* edges[] = {&ea, &eb, &ec};
    // How far a row's crossing may lie from where the test of a pixel puts the edge (the rounding
    // of both), for any row of the triangle: pixels whose centres lie farther than that from every
    // edge are inside or outside beyond doubt, and need no test.
    float doubt = 0;
    for (const Edge* e : edges) {
        const float rows =
            std::max(std::abs(static_cast<float>(top) - e->y), std::abs(static_cast<float>(bottom) - e->y));
        const float reach = std::abs(e->slope) * rows + std::abs(e->x) +
                            std::max(std::abs(static_cast<float>(left)), std::abs(static_cast<float>(right)));
        doubt = std::max(doubt, reach * 1e-6f + 1e-3f);
    }
    // One colour all over (a filled shape's inside, not its smoothed rim nor a letter): worked out
    // once, and each row's inside laid whole, an opaque one as one value repeated.
    const bool solid = flatUv && std::equal(a.c, a.c + 4, b.c) && std::equal(a.c, a.c + 4, c.c);
    const float solidAlpha = a.c[3] * flatTexel.w;
    const float solidColor[4] = {a.c[0] * flatTexel.x * solidAlpha, a.c[1] * flatTexel.y * solidAlpha,
                                 a.c[2] * flatTexel.z * solidAlpha, solidAlpha};
    const std::uint8_t solidBytes[4] = {unorm(solidColor[0]), unorm(solidColor[1]), unorm(solidColor[2]),
                                        unorm(solidColor[3])};
    std::uint32_t opaque = 0;
    std::memcpy(&opaque, solidBytes, 4);
    if (solid && solidAlpha <= 0) return;
    for (int y = top; y < bottom; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The row's run that can lie inside, from where each edge crosses it, so that a long thin
        // triangle at a slant (a street on a turning map) is not walked across its whole bounding
        // box; a pixel's margin at either end and the test of each pixel keep the result exact.
        float lo = static_cast<float>(left), hi = static_cast<float>(right);
        bool none = false, level = false;
        for (const Edge* e : edges) {
            if (e->dy == 0) {
                const float k = e->dx * (py - e->y);  // the same as at(px, py) all along the row
                none = none || k < 0;
                level = level || k == 0;  // on a level edge: its owner decides, pixel by pixel
                continue;
            }
            const float cross = e->x + e->slope * (py - e->y);
            if (e->dy > 0)
                hi = std::min(hi, cross);
            else
                lo = std::max(lo, cross);
        }
        if (none || !(lo <= hi + 1)) continue;
        const int from = std::max(left, floorOf(lo - 0.5f));
        const int to = std::min(right, floorOf(hi - 0.5f) + 2);
        if (solid) {
            // A triangle's inside along a row is one run. Its ends: where the crossings leave no
            // doubt, the pixels between them; the few in doubt, tested one by one.
            const auto inside = [&](int x) {
                const float px = static_cast<float>(x) + 0.5f;
                return ea.inside(ea.at(px, py)) && eb.inside(eb.at(px, py)) && ec.inside(ec.at(px, py));
            };
            int first = std::max(from, ceilOf(lo + doubt - 0.5f));
            int last = std::min(to, ceilOf(hi - doubt - 0.5f));
            if (level || first >= last) {
                first = from, last = to;
                while (first < last && !inside(first)) ++first;
                while (last > first && !inside(last - 1)) --last;
            } else {
                while (first > from && static_cast<float>(first) - 0.5f >= lo - doubt && inside(first - 1))
                    --first;
                while (last < to && static_cast<float>(last) + 0.5f < hi + doubt && inside(last)) ++last;
            }
            std::uint8_t* d = pixels + (static_cast<std::size_t>(y) * width + first) * 4;
            if (solidAlpha >= 1) {
                int x = first;
#if defined(__SSE2__)
                const __m128i four = _mm_set1_epi32(static_cast<int>(opaque));
                for (; x + 4 <= last; x += 4, d += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d), four);
#endif
                for (; x < last; ++x, d += 4) std::memcpy(d, &opaque, 4);
                continue;
            }
            const float keep = 1.0f - solidAlpha;
            int x = first;
#if defined(__SSE2__)
            // The four channels of a pixel at once, by the same steps as unorm() below.
            const __m128 color = _mm_loadu_ps(solidColor), zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
            const __m128 toUnit = _mm_set1_ps(1.0f / 255.0f), keeps = _mm_set1_ps(keep);
            const __m128 full = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
            const __m128i none = _mm_setzero_si128();
            for (; x < last; ++x, d += 4) {
                std::int32_t bytes;
                std::memcpy(&bytes, d, 4);
                const __m128i wide =
                    _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), none), none);
                __m128 v = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(wide), toUnit), keeps);
                v = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(_mm_add_ps(color, v), zero), one), full),
                               half);
                const __m128i out = _mm_cvttps_epi32(v);
                bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(out, none), none));
                std::memcpy(d, &bytes, 4);
            }
#endif
            for (; x < last; ++x, d += 4) {
                for (int i = 0; i < 4; ++i) d[i] = unorm(solidColor[i] + d[i] * (1.0f / 255.0f) * keep);
            }
            continue;
        }
        for (int x = from; x < to; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = ea.at(px, py), wb = eb.at(px, py), wc = ec.at(px, py);
            if (!ea.inside(wa) || !eb.inside(wb) || !ec.inside(wc)) continue;
            const float la = wa * inverse, lb = wb * inverse, lc = 1.0f - la - lb;
            const ImVec4 t =
                flatUv ? flatTexel
                       : atlas.sample(la * a.u + lb * b.u + lc * c.u, la * a.v + lb * b.v + lc * c.v);
            const float sr = (la * a.c[0] + lb * b.c[0] + lc * c.c[0]) * t.x;
            const float sg = (la * a.c[1] + lb * b.c[1] + lc * c.c[1]) * t.y;
            const float sb = (la * a.c[2] + lb * b.c[2] + lc * c.c[2]) * t.z;
            const float sa = (la * a.c[3] + lb * b.c[3] + lc * c.c[3]) * t.w;
            if (sa <= 0) continue;
            std::uint8_t* d = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            const float keep = 1.0f - sa;
            d[0] = unorm(sr * sa + d[0] * (1.0f / 255.0f) * keep);
            d[1] = unorm(sg * sa + d[1] * (1.0f / 255.0f) * keep);
            d[2] = unorm(sb * sa + d[2] * (1.0f / 255.0f) * keep);
            d[3] = unorm(sa + d[3] * (1.0f / 255.0f) * keep);
        }
    }
}
}  // namespace

void ImGuiRasterizer::draw(const ImDrawData& data, Rect area, Image& target) {
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, target.width()),
            std::min(area.bottom, target.height())};
    if (area.left >= area.right || area.top >= area.bottom) return;
    for (int y = area.top; y < area.bottom; ++y) {
        std::memset(target.data() + (static_cast<std::size_t>(y) * target.width() + area.left) * 4, 0,
                    static_cast<std::size_t>(area.right - area.left) * 4);
    }
    ImFontAtlas* fonts = ImGui::GetIO().Fonts;
    Atlas atlas;
    fonts->GetTexDataAsRGBA32(const_cast<unsigned char**>(&atlas.pixels), &atlas.width, &atlas.height);
    if (!atlas.pixels) return;
    const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.GetTexID() != fonts->TexID) continue;
            // The clip rectangle as a GPU scissor takes it: from the corner, whole pixels.
            const float x0 = (cmd.ClipRect.x - offset.x) * scale.x,
                        y0 = (cmd.ClipRect.y - offset.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - offset.x) * scale.x,
                        y1 = (cmd.ClipRect.w - offset.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            const int clipLeft = static_cast<int>(x0), clipBottom = static_cast<int>(y1);
            const Rect clip{std::max(area.left, clipLeft),
                            std::max(area.top, clipBottom - static_cast<int>(y1 - y0)),
                            std::min(area.right, clipLeft + static_cast<int>(x1 - x0)),
                            std::min(area.bottom, clipBottom)};
            if (clip.left >= clip.right || clip.top >= clip.bottom) continue;
            // The command's clip in the draw data's own units, to pass over triangles outside it
            // before their corners are read out.
            const float outLeft = static_cast<float>(clip.left) / scale.x + offset.x - 1;
            const float outRight = static_cast<float>(clip.right) / scale.x + offset.x + 1;
            const float outTop = static_cast<float>(clip.top) / scale.y + offset.y - 1;
            const float outBottom = static_cast<float>(clip.bottom) / scale.y + offset.y + 1;
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawVert* v[3];
                for (unsigned int k = 0; k < 3; ++k) {
                    const ImDrawIdx index = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)];
                    v[k] = &list->VtxBuffer[static_cast<int>(cmd.VtxOffset + index)];
                }
                if (std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}) < outLeft ||
                    std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}) > outRight ||
                    std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}) < outTop ||
                    std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}) > outBottom) {
                    continue;
                }
                triangle(vertexOf(*v[0], offset, scale), vertexOf(*v[1], offset, scale),
                         vertexOf(*v[2], offset, scale), clip, atlas, target);
            }
        }
    }
}

}  // namespace engine
