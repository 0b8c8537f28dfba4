#include "engine/render/cpu/TriangleSetup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

TriangleSetup::TriangleSetup(glm::ivec2 size, int tile, RasterChunk& out, Scratch& scratch)
    : size_(size), tiles_((size + (tile - 1)) / tile), tile_(tile), out_(out), scratch_(scratch) {
    out_.setups.clear();
    out_.bins.resize(static_cast<std::size_t>(tiles_.x) * tiles_.y);
    for (auto& bin : out_.bins) bin.clear();
}

void TriangleSetup::triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                             RasterMode mode, float bias) {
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

TriangleSetup::Projected TriangleSetup::project(const glm::vec4& c) const {
    Projected p;
    p.code = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) | (c.y > c.w ? 8u : 0u) |
             (c.z > c.w ? 16u : 0u) | (c.z + c.w < 0 ? kBehind : 0u);
    const double half = 0.5 / std::max(static_cast<double>(c.w), 1e-9);
    p.x = (c.x * half + 0.5) * size_.x;
    p.y = (0.5 - c.y * half) * size_.y;
    p.z = c.z * half + 0.5;
    return p;
}

void TriangleSetup::mesh(const RasterVertex* vertices, std::size_t count, const std::uint32_t* indices,
                         std::size_t indexCount, RasterMode mode, float bias) {
    scratch_.projected_.resize(count);
    for (std::size_t i = 0; i < count; ++i) scratch_.projected_[i] = project(vertices[i].clip);
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        const std::uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        const Projected& a = scratch_.projected_[ia];
        const Projected& b = scratch_.projected_[ib];
        const Projected& c = scratch_.projected_[ic];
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

void TriangleSetup::setUp(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                          RasterMode mode, float bias) {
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

void TriangleSetup::setUp(const RasterVertex* v[3], double x[3], double y[3], double z[3], RasterMode mode) {
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    // Rows run down, so the eye's clockwise front faces turn the other way here.
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        if (mode == RasterMode::Solid) return;
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        std::swap(z[1], z[2]);
        area = -area;
    }
    const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    // Pixels whose centres may be inside.
    RasterSetup s;
    s.x0 = static_cast<int>(std::max(0.0, std::ceil(minX - 0.5)));
    s.x1 = static_cast<int>(std::min(static_cast<double>(size_.x - 1), std::floor(maxX - 0.5)));
    s.y0 = static_cast<int>(std::max(0.0, std::ceil(minY - 0.5)));
    s.y1 = static_cast<int>(std::min(static_cast<double>(size_.y - 1), std::floor(maxY - 0.5)));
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
    const int first = mode == RasterMode::Shadow ? 3 : 0, last = mode == RasterMode::Shadow ? 4
                                                                 : mode == RasterMode::Sun  ? 0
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
    const auto index = static_cast<std::uint32_t>(out_.setups.size());
    out_.setups.push_back(s);
    const int tx0 = s.x0 / tile_, tx1 = s.x1 / tile_, ty0 = s.y0 / tile_, ty1 = s.y1 / tile_;
    if (tx0 == tx1 && ty0 == ty1) {
        out_.bins[static_cast<std::size_t>(ty0) * tiles_.x + tx0].push_back(index);
        return;
    }
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            // Left out where one edge has the whole tile outside it: at the tile's corner that lies
            // farthest inside that edge, the edge is still negative.
            const double px0 = tx * tile_, px1 = px0 + tile_ - 1, py0 = ty * tile_, py1 = py0 + tile_ - 1;
            bool outside = false;
            for (int i = 0; i < 3 && !outside; ++i) {
                const double bx = ea[i] > 0 ? px1 : px0, by = eb[i] > 0 ? py1 : py0;
                outside = ea[i] * bx + eb[i] * by + ec[i] < 0;
            }
            if (!outside) out_.bins[static_cast<std::size_t>(ty) * tiles_.x + tx].push_back(index);
        }
    }
}

}  // namespace engine
