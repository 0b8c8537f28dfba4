/*
 * Turns ground points into screen pixels through a MapView and hands the resulting polygons, discs
 * and text to a UiDrawing. Everything works on the target, view and unit that begin() stores, so
 * begin() comes first for each picture. Icons go out at once, and all but coins and traffic also
 * leave a box in clear_. Label requests only gather in wanted_ until labels() places them around
 * those boxes, so whatever labels must avoid has to be drawn before that call.
 */
#include "game/hud/MapPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiDrawing.h"
#include "game/hud/MapScenery.h"

namespace game {

namespace {
// Streets the lightest, as a person reads a map at a glance; blocks between them, the land (the
// panel under the drawing) darkest.
glm::vec4 colorOf(MapKind kind) {
    switch (kind) {
        case MapKind::Water:
            return {0.2f, 0.42f, 0.68f, 1};
        case MapKind::Sand:
            return {0.64f, 0.58f, 0.4f, 1};
        case MapKind::Park:
            return {0.24f, 0.4f, 0.23f, 1};
        case MapKind::Paving:
            return {0.29f, 0.3f, 0.29f, 1};
        case MapKind::Street:
            return {0.72f, 0.72f, 0.68f, 1};
        case MapKind::Block:
            return {0.5f, 0.45f, 0.41f, 1};
    }
    // Every MapKind has its case above, so only a value outside the enum gets here, and magenta
    // stands out from the map's colours.
    return {1, 0, 1, 1};
}

constexpr float kTurnStep = 3;  // degrees an icon turns by
constexpr glm::vec4 kOutline{0.06f, 0.07f, 0.08f, 0.9f};
constexpr glm::vec4 kPortal{0.3f, 0.72f, 1.0f, 1};
constexpr glm::vec4 kCounter{0.98f, 0.76f, 0.2f, 1};
constexpr glm::vec4 kCoin{1.0f, 0.86f, 0.3f, 1};
constexpr glm::vec4 kLabelPlate{0.04f, 0.05f, 0.06f, 0.62f};

// Tests the square of half side `reach` around p, edges included, so a disc just off a corner of r
// can still pass.
bool touches(const engine::UiRect& r, glm::vec2 p, float reach) {
    return p.x + reach >= r.x && p.y + reach >= r.y && p.x - reach <= r.x + r.w && p.y - reach <= r.y + r.h;
}

engine::UiRect around(glm::vec2 at, float half) {
    return {at.x - half, at.y - half, 2 * half, 2 * half};
}
}  // namespace

void MapPainter::begin(engine::UiDrawing& drawing, const MapView& view, float unit) {
    drawing_ = &drawing;
    view_ = view;
    // Sizes stop shrinking below 0.8: at a unit of 0.5 a coin's radius is 2.24 pixels, not 1.4.
    // Callers that work out matching distances must apply the same floor, as Minimap does.
    unit_ = std::max(unit, 0.8f);
    drawing.clear();
    // Requests and boxes belong to one picture; left over, they would label icons that are gone
    // and block room for new labels.
    wanted_.clear();
    clear_.clear();
}

void MapPainter::ground(const MapScenery& scenery) {
    glm::vec2 low, high;
    view_.groundBounds(low, high);
    std::array<glm::vec2, MapScenery::kMostCorners> corners;
    for (const MapScenery::Area& a : scenery.areas()) {
        // The bounds cover the view at any turn, so this drops only areas that cannot show; one
        // that passes may still lie partly or wholly outside the rectangle.
        if (a.high.x < low.x || a.high.y < low.y || a.low.x > high.x || a.low.y > high.y) continue;
        for (int i = 0; i < a.count; ++i) {
            corners[static_cast<std::size_t>(i)] = view_.toScreen(a.corners[static_cast<std::size_t>(i)]);
        }
        // Only the first `count` corners are this area's; the slots after them may hold those of
        // an earlier one.
        drawing_->polygon(std::span<const glm::vec2>(corners.data(), static_cast<std::size_t>(a.count)),
                          colorOf(a.kind), false);
    }
    // A thin light frame round the edge, so the map stands apart from the scene behind it.
    const engine::UiRect& r = view_.rect();
    const float w = std::max(1.0f, 1.5f * unit_);
    const glm::vec4 frame{0.85f, 0.88f, 0.9f, 0.55f};
    box({r.x, r.y, r.w, w}, frame);
    box({r.x, r.y + r.h - w, r.w, w}, frame);
    // The sides start below the top strip and end above the bottom one, as the colour is
    // translucent: two layers at 0.55 would make the corners about 0.8 opaque.
    box({r.x, r.y + w, w, r.h - 2 * w}, frame);
    box({r.x + r.w - w, r.y + w, w, r.h - 2 * w}, frame);
}

void MapPainter::box(const engine::UiRect& b, glm::vec4 color) {
    drawing_->polygon(std::array<glm::vec2, 4>{glm::vec2(b.x, b.y), glm::vec2(b.x + b.w, b.y),
                                               glm::vec2(b.x + b.w, b.y + b.h), glm::vec2(b.x, b.y + b.h)},
                      color, false);
}

void MapPainter::money(glm::vec2 ground) {
    const glm::vec2 p = view_.toScreen(ground);
    const float r = 2.8f * unit_;
    if (!touches(view_.rect(), p, r)) return;
    // A gold coin; many of them and small, so unsmoothed.
    drawing_->disc(p, r + 0.8f * unit_, kOutline, false);
    drawing_->disc(p, r, kCoin, false);
}

// `along` and `side` are half extents from the middle. With middle (10, 10), along (4, 0) and side
// (0, 2) the corners run (14, 12), (14, 8), (6, 8), (6, 12), round the edge without crossing.
void MapPainter::quad(glm::vec2 middle, glm::vec2 along, glm::vec2 side, glm::vec4 color, bool smooth) {
    const std::array<glm::vec2, 4> corners{middle + along + side, middle + along - side,
                                           middle - along - side, middle - along + side};
    drawing_->polygon(corners, color, smooth);
}

void MapPainter::vehicle(glm::vec2 ground, float heading, glm::vec2 size, glm::vec3 color, bool traffic) {
    // On whole pixels: traffic that moves a little draws nothing anew.
    const glm::vec2 p = glm::round(view_.toScreen(ground));
    // 46 degrees becomes 45, and 359 becomes 0.
    heading = MapView::stepped(heading, kTurnStep);
    const float least = traffic ? 2.4f : 4.5f;
    // `size` is the full length and width, hence the halves. At scale 1 and unit 1 a car 4 long
    // would reach 2 pixels from its middle, so it gets 4.5; at scale 4 its own 8 wins.
    const float halfLength = std::max(size.x * view_.scale() / 2, least * unit_);
    const float halfWidth = std::max(size.y * view_.scale() / 2, least * 0.55f * unit_);
    // A vehicle off the map leaves here, before it can take room from labels.
    if (!touches(view_.rect(), p, halfLength + unit_)) return;
    const glm::vec2 along = view_.direction(heading);
    const glm::vec2 side(-along.y, along.x);
    if (traffic) {
        // Many and small: a plain slate block, unsmoothed, that does not crowd the streets.
        quad(p, along * halfLength, side * halfWidth, {0.4f, 0.46f, 0.56f, 1}, false);
        return;
    }
    const float edge = 0.9f * unit_;
    quad(p, along * (halfLength + edge), side * (halfWidth + edge), kOutline);
    quad(p, along * halfLength, side * halfWidth, glm::vec4(color, 1));
    // A light windscreen towards the front shows which way it points.
    quad(p + along * (halfLength * 0.45f), along * (halfLength * 0.2f), side * (halfWidth * 0.8f),
         {0.9f, 0.95f, 1.0f, 0.9f});
    // A square of half the length, whatever the heading. Traffic has returned by now, so labels
    // may cover it.
    keepClear(p, halfLength);
}

void MapPainter::counter(glm::vec2 p) {
    const float r = iconRadius();
    drawing_->disc(p, r + unit_, kOutline, false);
    drawing_->disc(p, r, kCounter);
    drawing_->text("$", around(p, r), 9.5f * unit_, {0.25f, 0.15f, 0.02f, 1});
    // Disc and rim together, 7 units, which is also the clearance Minimap passes to label() for
    // this icon.
    keepClear(p, r + unit_);
}

void MapPainter::portal(glm::vec2 p) {
    const float r = iconRadius();
    drawing_->disc(p, r + unit_, kOutline, false);
    drawing_->disc(p, r, kPortal);
    // A door: taller than wide, standing on the disc's middle.
    quad(p + glm::vec2(0, 0.4f * unit_), {0, 3.2f * unit_}, {2.1f * unit_, 0}, {0.1f, 0.2f, 0.32f, 1}, false);
    keepClear(p, r + unit_);
}

void MapPainter::player(glm::vec2 p, float heading) {
    heading = MapView::stepped(heading, kTurnStep);
    const glm::vec2 d = view_.direction(heading);
    const glm::vec2 side(-d.y, d.x);
    // An arrow head with a notch at its back, as two triangles; the dark one under it outlines it.
    const auto arrow = [&](float size, glm::vec4 color) {
        // Both triangles share the edge from tip to back, and the back lies 3 units ahead of the
        // rear corners, which makes the notch.
        const glm::vec2 tip = p + d * (7.5f * size), back = p - d * (2.5f * size);
        const glm::vec2 left = p - d * (5.5f * size) + side * (5.5f * size);
        const glm::vec2 right = p - d * (5.5f * size) - side * (5.5f * size);
        drawing_->polygon(std::array<glm::vec2, 3>{tip, left, back}, color);
        drawing_->polygon(std::array<glm::vec2, 3>{tip, back, right}, color);
    };
    arrow(unit_ * 1.25f, kOutline);
    arrow(unit_, {1, 1, 1, 1});
    // The white arrow's farthest points, its rear corners, lie about 7.8 units from p, so 8 holds
    // it at any turn.
    keepClear(p, 8 * unit_);
}

engine::UiRect MapPainter::north() {
    const float r = 6.5f * unit_;
    // Width plus height from the centre is beyond the rectangle in any direction, so pin() brings
    // the mark back to the edge along the line to north.
    glm::vec2 at = view_.centre() + view_.direction(0) * (view_.rect().w + view_.rect().h);
    view_.pin(at, r + 2 * unit_);
    drawing_->disc(at, r, {0.08f, 0.09f, 0.1f, 0.85f}, false);
    drawing_->text("N", around(at, r), 10 * unit_, {1.0f, 0.45f, 0.38f, 1});
    keepClear(at, r);
    return around(at, r);
}

void MapPainter::note(std::string_view text, const engine::UiRect& box, float fontSize) {
    this->box(box, kLabelPlate);
    drawing_->text(text, box, fontSize, {0.9f, 0.92f, 0.95f, 1});
    // Labels avoid the note only if it is drawn before labels().
    clear_.push_back(box);
}

void MapPainter::keepClear(glm::vec2 at, float half) {
    clear_.push_back(around(at, half));
}

void MapPainter::label(glm::vec2 screen, float clearance, std::string_view text) {
    // Only a view of the text is kept, so the caller's string must live until labels() has drawn
    // it.
    wanted_.push_back({screen, clearance, text});
}

const std::vector<std::optional<engine::UiRect>>& MapPainter::labels(float fontSize) {
    const engine::UiRect& r = view_.rect();
    const float margin = 2 * unit_;
    const engine::UiRect inside{r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin};
    // Labels keep clear of every icon, their own too: they stand beside it.
    MapLabels::place(wanted_, fontSize, inside, clear_, placed_);
    // placed_[i] answers wanted_[i], so the order of requests must not change in between.
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (!placed_[i]) continue;
        const engine::UiRect& b = *placed_[i];
        box(b, kLabelPlate);
        drawing_->text(wanted_[i].text, b, fontSize, {1, 1, 1, 1});
    }
    // This is the painter's own vector, reused by the next call; copy it to keep the boxes longer.
    return placed_;
}

}  // namespace game
