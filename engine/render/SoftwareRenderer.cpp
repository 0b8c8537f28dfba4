#include "engine/render/SoftwareRenderer.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/render/BlobShadows.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shading.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Clamped first so that the cast fits a byte, then rounded by the added half, as the cast cuts
// off: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, stored as 255.
Image::Pixel toPixel(glm::vec3 c) {
    c = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
            255};
}

glm::vec3 toColor(Image::Pixel p) {
    return glm::vec3(p.r, p.g, p.b) / 255.0f;
}

// The built-in font's capital letters are 7 units high; a font of size S has capitals of about 0.7 S.
constexpr float kFontUnitsPerSize = 0.1f;
constexpr float kFontLineUnits = 10;
// Depth (normalized device units) between decks that lie on one another.
constexpr float kDeckBias = 5e-7f;
constexpr int kBlobSegments = 20;
// The letters on a key cap, dark on its light face.
constexpr glm::vec4 kKeyCapInk{0.1f, 0.11f, 0.13f, 1};

// Twice the signed area of triangle a, b, p, and 0 when p lies on the line through a and b. For
// (0, 0), (4, 0), (0, 4) it is 16; the sign turns over when two points are swapped.
float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

// The meshes stand in the order of ShapeKind, because drawScene picks one by the number of the
// item's kind. A new kind needs its mesh at the same place.
SoftwareRenderer::SoftwareRenderer()
    : meshes_{ShapeMesh::make(ShapeKind::Box), ShapeMesh::make(ShapeKind::Sphere),
              ShapeMesh::make(ShapeKind::Capsule), ShapeMesh::make(ShapeKind::Cylinder),
              ShapeMesh::make(ShapeKind::Plane)} {}

Image SoftwareRenderer::draw(World& world, const RenderSystem& render) {
    const int w = render.screenWidth();
    const int h = render.screenHeight();
    Image image(w, h, toPixel(Shading::kSky));
    if (const Camera* camera = render.activeCamera()) {
        drawScene(image, CameraView(*camera, static_cast<float>(w) / static_cast<float>(h)),
                  render.drawItems(), render.settings().shadows);
    }
    const auto* ui = world.services().find<UiSystem>();
    // Names in the world lie under the widgets, the other labels over them.
    const auto drawLabels = [&](bool inWorld) {
        if (!ui) return;
        for (const GuiLabel& l : ui->labels()) {
            if (l.inWorld != inWorld) continue;
            const glm::vec2 align = UiLayout::labelAlignment(l.style);
            drawText(image, l.text, {l.x, l.y, l.w, l.h}, static_cast<float>(l.style.fontSize), align.x,
                     align.y, l.style.color);
        }
    };
    drawLabels(true);
    const UiLayout layout(w, h);
    for (const UiElement& e : layout.elements(world)) {
        if (e.kind != UiElementKind::Text) fillRect(image, e.rect, e.color);
        const glm::vec4 textColor = e.kind == UiElementKind::Text     ? e.color
                                    : e.kind == UiElementKind::KeyCap ? kKeyCapInk
                                                                      : glm::vec4(1);
        drawText(image, e.text, e.textRect, e.fontSize, e.alignX, 0.5f, textColor,
                 e.kind == UiElementKind::Text,
                 e.kind == UiElementKind::Button || e.kind == UiElementKind::KeyCap);
    }
    drawLabels(false);
    return image;
}

void SoftwareRenderer::drawScene(Image& image, const CameraView& view, const std::vector<DrawItem>& items,
                                 ShadowMode shadows) {
    // 1 is the far plane in normalized device depth. It serves as the limit for the depth test
    // and, in drawSky, as the sign of a pixel that no solid shape covered.
    depth_.assign(static_cast<std::size_t>(image.width()) * image.height(), 1.0f);
    // Decks (planes) that lie on one another: the smaller is lifted towards the eye, as the window
    // does with polygon offsets, so that streets never fight with the ground beneath them.
    std::vector<const DrawItem*> decks;
    for (const DrawItem& item : items) {
        if (item.kind == ShapeKind::Plane) decks.push_back(&item);
    }
    // Smallest first, so that rank 0 gets the greatest lift. The list holds decks outside the view
    // too, so a deck's lift does not change as the camera turns.
    std::sort(decks.begin(), decks.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->boundsRadius < b->boundsRadius; });
    for (const DrawItem& item : items) {
        if (!view.sees(item.boundsCenter, item.boundsRadius)) continue;
        Pass pass;
        if (item.kind == ShapeKind::Plane) {
            // Found by address, so `decks` must point into this same `items`. With three decks the
            // smallest is lifted by 2 * 5e-7 = 1e-6, the next by 5e-7 and the largest not at all.
            const auto rank = std::find(decks.begin(), decks.end(), &item) - decks.begin();
            pass.bias = kDeckBias * static_cast<float>(decks.size() - static_cast<std::size_t>(rank) - 1);
        }
        const ShapeMesh& mesh = meshes_[static_cast<int>(item.kind)];
        // The model matrix turns normals as it stands, which holds while it has no uneven scale;
        // the item's sizes come in through `extents` instead.
        const glm::mat3 turn(item.model);
        // Filled in the order of the mesh's vertices, so that the mesh's indices work on it
        // unchanged.
        transformed_.clear();
        for (const ShapeVertex& v : mesh.vertices()) {
            const glm::vec3 world =
                glm::vec3(item.model * glm::vec4(ShapeMesh::shapeLocal(v, item.extents), 1));
            const glm::vec3 normal = glm::normalize(turn * ShapeMesh::shapeNormal(v, item.extents));
            // Lit and fogged by vertex, as the window's shaders do.
            const float fog = Shading::fog(glm::length(world - view.position()), view.farClip());
            transformed_.push_back({view.viewProjection() * glm::vec4(world, 1),
                                    glm::mix(Shading::lit(item.color, normal), Shading::kSky, fog)});
        }
        const auto& idx = mesh.indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            drawTriangle(image, transformed_[idx[i]], transformed_[idx[i + 1]], transformed_[idx[i + 2]],
                         pass);
        }
    }
    // One step more than the most lifted deck gets, so that shadows show on every deck: with three
    // decks 1.5e-6 against 1e-6 at most.
    if (shadows != ShadowMode::Off)
        drawBlobs(image, view, items, kDeckBias * static_cast<float>(decks.size()));
    drawSky(image, view);
}

// Sends a ray through each uncovered pixel: its centre is taken back from the far plane to the
// world, and the direction from the eye to that point picks the sky's colour.
void SoftwareRenderer::drawSky(Image& image, const CameraView& view) {
    const int w = image.width();
    const int h = image.height();
    const glm::mat4 toWorld = glm::inverse(view.viewProjection());
    const glm::vec3 eye = view.position();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (depth_[static_cast<std::size_t>(y) * w + x] < 1.0f) continue;
            // Pixel centres to the range -1 to 1, with y turned over because rows run down. In an
            // image 4 wide, column 0 gives 0.5 / 4 * 2 - 1 = -0.75.
            const glm::vec2 ndc{(x + 0.5f) / w * 2 - 1, 1 - (y + 0.5f) / h * 2};
            const glm::vec4 far = toWorld * glm::vec4(ndc, 1, 1);
            image.set(x, y, toPixel(Shading::sky(glm::normalize(glm::vec3(far) / far.w - eye))));
        }
    }
}

// Each blob is a flat disc of triangles: full strength from the middle out to the share kCore of
// its radius, then fading to nothing at the rim.
void SoftwareRenderer::drawBlobs(Image& image, const CameraView& view, const std::vector<DrawItem>& items,
                                 float bias) {
    const float pi = 3.14159265f;
    for (const Blob& blob : BlobShadows::find(items)) {
        if (!view.sees(blob.center, blob.radius)) continue;
        const ClipVertex middle{view.viewProjection() * glm::vec4(blob.center, 1), glm::vec3(0),
                                blob.strength};
        auto ring = [&](int j, float share, float shade) {
            // 20 segments make steps of 18 degrees. For the last segment j + 1 is 20, a full turn,
            // which closes the ring.
            const float a = static_cast<float>(j) * 2 * pi / kBlobSegments;
            const glm::vec3 p = blob.center + glm::vec3(std::cos(a), 0, std::sin(a)) * (blob.radius * share);
            return ClipVertex{view.viewProjection() * glm::vec4(p, 1), glm::vec3(0), blob.strength * shade};
        };
        const Pass pass{bias, true};
        for (int j = 0; j < kBlobSegments; ++j) {
            // One triangle from the middle to the core ring, and two for the strip between core
            // and rim.
            const ClipVertex c0 = ring(j, BlobShadows::kCore, 1), c1 = ring(j + 1, BlobShadows::kCore, 1);
            const ClipVertex r0 = ring(j, 1, 0), r1 = ring(j + 1, 1, 0);
            drawTriangle(image, middle, c1, c0, pass);
            drawTriangle(image, c0, c1, r1, pass);
            drawTriangle(image, c0, r1, r0, pass);
        }
    }
}

// Keeps the part of the triangle in front of the near plane, where z + w >= 0. Dividing by w is
// meaningless for points behind the eye, so this must come before rasterize.
void SoftwareRenderer::drawTriangle(Image& image, const ClipVertex& a, const ClipVertex& b,
                                    const ClipVertex& c, Pass pass) {
    const ClipVertex in[3] = {a, b, c};
    ClipVertex out[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % 3];
        const float dp = p.clip.z + p.clip.w;
        const float dq = q.clip.z + q.clip.w;
        if (dp >= 0) out[n++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            // The share of the way from p to q where the plane is crossed: distances 1 and -3 give
            // 1 / 4. The signs differ here, so the divisor is never 0.
            const float t = dp / (dp - dq);
            out[n++] = {p.clip + (q.clip - p.clip) * t, p.color + (q.color - p.color) * t,
                        p.alpha + (q.alpha - p.alpha) * t};
        }
    }
    // One corner in front leaves a triangle, two leave a four-sided piece, which is split from its
    // first corner. Corners keep their order, so the facing test still holds.
    if (n >= 3) rasterize(image, out[0], out[1], out[2], pass);
    if (n == 4) rasterize(image, out[0], out[2], out[3], pass);
}

void SoftwareRenderer::rasterize(Image& image, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                                 Pass pass) {
    const int w = image.width();
    const int h = image.height();
    const ClipVertex* v[3] = {&a, &b, &c};
    glm::vec2 s[3];
    float z[3], invW[3];
    for (int i = 0; i < 3; ++i) {
        invW[i] = 1.0f / std::max(v[i]->clip.w, 1e-6f);
        const glm::vec3 ndc = glm::vec3(v[i]->clip) * invW[i];
        // Rows from the top, as images are.
        s[i] = {(ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h};
        z[i] = ndc.z;
    }
    const float area = edge(s[0], s[1], s[2]);
    // Outward faces turn clockwise in eye space, counter-clockwise once rows run downwards.
    // Shadows lie flat and show from either side.
    if (area == 0 || (area < 0 && !pass.blend)) return;
    // The triangle's bounding box cut to the image, which also takes care of the view's four
    // sides.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            // Each weight is a corner's share at the pixel centre, and the three add up to 1.
            // Dividing by the signed area makes them positive inside for either turning direction.
            const float w0 = edge(s[1], s[2], p) / area;
            const float w1 = edge(s[2], s[0], p) / area;
            const float w2 = edge(s[0], s[1], p) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // Depth after the division by w is linear on the screen, so the plain weights will do;
            // colours need the correction below.
            const float depth = w0 * z[0] + w1 * z[1] + w2 * z[2] - pass.bias;
            float& stored = depth_[static_cast<std::size_t>(y) * w + x];
            if (depth < -1 || depth >= stored) continue;
            // Perspective-correct colour.
            const float q0 = w0 * invW[0], q1 = w1 * invW[1], q2 = w2 * invW[2];
            // Halfway between corners with w 1 and w 2 the shares are 0.5 and 0.25, so the nearer
            // corner counts two thirds.
            const glm::vec3 color = (a.color * q0 + b.color * q1 + c.color * q2) / (q0 + q1 + q2);
            // Blended pixels leave the depth alone, so overlapping shadows both darken and drawSky
            // still sees what the solid shapes left.
            if (pass.blend) {
                const float alpha = (a.alpha * q0 + b.alpha * q1 + c.alpha * q2) / (q0 + q1 + q2);
                image.set(x, y, toPixel(glm::mix(toColor(image.at(x, y)), color, alpha)));
                continue;
            }
            stored = depth;
            image.set(x, y, toPixel(color));
        }
    }
}

// Both ends are rounded and the far end is left out, so rectangles that share an edge neither
// overlap nor leave a gap: x 1.4 and width 2.2 fill columns 1 to 3.
void SoftwareRenderer::fillRect(Image& image, const UiRect& r, glm::vec4 color) {
    const int x0 = std::max(0, static_cast<int>(std::lround(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::lround(r.y)));
    const int x1 = std::min(image.width(), static_cast<int>(std::lround(r.x + r.w)));
    const int y1 = std::min(image.height(), static_cast<int>(std::lround(r.y + r.h)));
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            image.set(x, y, toPixel(glm::mix(toColor(image.at(x, y)), glm::vec3(color), alpha)));
        }
    }
}

// The font gives each letter as small bars, and every bar becomes a fillRect, so text blends and
// is cut at the image's edges as rectangles are.
void SoftwareRenderer::drawText(Image& image, std::string_view text, const UiRect& rect, float size,
                                float alignX, float alignY, glm::vec4 color, bool wrap, bool fit) {
    if (text.empty() || size <= 0) return;
    float scale = size * kFontUnitsPerSize;
    // Copied because the font library wants a zero-terminated, writable string, which a view does
    // not promise. `scale` is taken by reference, so later calls measure with the shrunk size.
    const auto measure = [&](std::string_view piece) {
        std::string buffer(piece);
        return static_cast<float>(stb_easy_font_width(buffer.data())) * scale;
    };
    // Leaves a margin of 8 percent: text 184 wide in a rectangle of 100 is scaled by a half, to
    // 92.
    if (fit && !wrap && measure(text) > rect.w * 0.92f) scale *= rect.w * 0.92f / measure(text);
    const std::vector<std::string> lines =
        wrap ? TextWrap::lines(text, rect.w, measure) : std::vector<std::string>{std::string(text)};
    const float lineHeight = kFontLineUnits * scale;
    float top = rect.y + (rect.h - lineHeight * static_cast<float>(lines.size())) * alignY + 1.5f * scale;
    unsigned char rgba[4] = {255, 255, 255, 255};
    for (std::string line : lines) {
        const float left = rect.x + (rect.w - measure(line)) * alignX;
        // Four vertices of 16 bytes per quad.
        std::vector<char> quads(line.size() * 70 * 64 + 64);
        // Returns the number of quads written, at 64 bytes each.
        const int count =
            stb_easy_font_print(0, 0, line.data(), rgba, quads.data(), static_cast<int>(quads.size()));
        for (int q = 0; q < count; ++q) {
            // A vertex is 16 bytes, so four floats: corner 2 starts at v[8].
            const auto* v = reinterpret_cast<const float*>(quads.data() + q * 64);
            // Corners 0 and 2 are opposite: each quad is an axis-aligned bar of the glyph.
            const float qx0 = std::min(v[0], v[8]), qy0 = std::min(v[1], v[9]);
            const float qx1 = std::max(v[0], v[8]), qy1 = std::max(v[1], v[9]);
            fillRect(image, {left + qx0 * scale, top + qy0 * scale, (qx1 - qx0) * scale, (qy1 - qy0) * scale},
                     color);
        }
        top += lineHeight;
    }
}

}  // namespace engine
