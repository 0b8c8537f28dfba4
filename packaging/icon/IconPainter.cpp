/*
 * Draws the icon by asking, for many points in each pixel, which colour the picture has there, and
 * averaging the answers. The picture is a pure function of a point in the unit square, so nothing
 * in it depends on the pixel size. Its layers are tested front to back and the first hit wins:
 * outline, then road and grass below the horizon, then buildings, sun and sky above it.
 */
#include "packaging/icon/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace packaging {

namespace {
// The picture in coordinates from 0 to 1, y down; colours with straight alpha.
constexpr float kHorizon = 0.68f;
constexpr float kMargin = 0.03f;
constexpr float kCorner = 0.2f;

struct Building {
    float left, right, top;
};
// With y down, a smaller top is a taller building. Overlapping neighbours share one colour, so
// their order does not matter.
constexpr std::array kSkyline{
    Building{0.10f, 0.22f, 0.44f}, Building{0.20f, 0.30f, 0.30f}, Building{0.30f, 0.40f, 0.50f},
    Building{0.58f, 0.70f, 0.38f}, Building{0.68f, 0.78f, 0.24f}, Building{0.78f, 0.90f, 0.47f},
};

glm::vec4 rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

bool insideRoundedSquare(glm::vec2 p) {
    const glm::vec2 lo(kMargin + kCorner), hi(1.0f - kMargin - kCorner);
    // Clamping to the inner box gives the closest point of the square's core. (0.05, 0.5) is 0.18
    // from it and inside; (0.05, 0.05) is about 0.25 from (0.23, 0.23) and outside, which rounds
    // the corner.
    const glm::vec2 nearest = glm::clamp(p, lo, hi);
    return glm::length(p - nearest) <= kCorner;
}

glm::vec4 colourAt(glm::vec2 p) {
    if (!insideRoundedSquare(p)) return {0, 0, 0, 0};
    if (p.y >= kHorizon) {
        // The road narrows towards the horizon, with a dashed middle line.
        const float depth = (p.y - kHorizon) / (1.0f - kHorizon);
        const float halfWidth = 0.03f + 0.32f * depth;
        const float fromMiddle = std::abs(p.x - 0.5f);
        if (fromMiddle < halfWidth) {
            // The depth below the horizon is cut into six bands, and the first 55% of each is
            // painted: depth 0.5 gives 3.0 and a dash, 0.6 gives 3.6 and a gap.
            const bool dash = fromMiddle < 0.008f + 0.02f * depth && std::fmod(depth * 6.0f, 1.0f) < 0.55f;
            return dash ? rgb(245, 235, 190) : rgb(84, 88, 100);
        }
        return glm::mix(rgb(96, 178, 86), rgb(58, 132, 66), depth);
    }
    for (const Building& b : kSkyline) {
        if (p.x >= b.left && p.x < b.right && p.y >= b.top) return rgb(38, 56, 88);
    }
    if (glm::length(p - glm::vec2(0.5f, 0.36f)) < 0.13f) return rgb(255, 204, 92);
    return glm::mix(rgb(52, 126, 214), rgb(176, 220, 244), p.y / kHorizon);
}
}  // namespace

engine::Image IconPainter::paint(int size) {
    engine::Image image(size, size, {0, 0, 0, 0});
    // Sixteen samples a pixel smooth the edges at the small sizes.
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 colour(0.0f);
            float coverage = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const glm::vec2 p((x + (sx + 0.5f) / kSamples) / size,
                                      (y + (sy + 0.5f) / kSamples) / size);
                    const glm::vec4 c = colourAt(p);
                    // Weighted by alpha so that transparent samples, which are black, do not
                    // darken the rim. With 8 of 16 samples inside, the colour is divided by 8 and
                    // stays full, while alpha becomes 0.5.
                    colour += glm::vec3(c) * c.a;
                    coverage += c.a;
                }
            }
            // The pixel is already transparent, and the division below needs a coverage above
            // zero.
            if (coverage <= 0.0f) continue;
            const glm::vec3 straight = colour / coverage;
            const float alpha = coverage / (kSamples * kSamples);
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            image.set(x, y, {byte(straight.r), byte(straight.g), byte(straight.b), byte(alpha)});
        }
    }
    return image;
}

}  // namespace packaging
