// How a map lays the ground on the screen: north up or turned to the player's view, the ground it
// shows at any turn, and points out of reach drawn in onto its edge.

#include "game/hud/MapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game {
namespace {

constexpr engine::UiRect kRect{100, 50, 200, 100};  // its middle at (200, 100)

TEST(MapView, TheHeadingItIsTurnedToPointsUp) {
    struct Case {
        float heading;
        glm::vec2 ground;  // 10 units from the middle
        glm::vec2 screen;  // where that lands, at 2 pixels a unit
    };
    const Case cases[] = {
        {0, {0, 10}, {200, 80}},     // north up: north is up,
        {0, {10, 0}, {220, 100}},    // east is right
        {90, {10, 0}, {200, 80}},    // looking east: east is up,
        {90, {0, 10}, {180, 100}},   // north to the left
        {180, {0, 10}, {200, 120}},  // looking south: north is down
        {270, {0, -10}, {180, 100}},
    };
    for (const Case& c : cases) {
        const MapView view(kRect, {0, 0}, c.heading, 2);
        const glm::vec2 s = view.toScreen(c.ground);
        EXPECT_NEAR(s.x, c.screen.x, 1e-4f) << c.heading;
        EXPECT_NEAR(s.y, c.screen.y, 1e-4f) << c.heading;
        // A heading's direction on the screen agrees with where the ground lies along it.
        const float toward = glm::degrees(std::atan2(c.ground.x, c.ground.y));
        const glm::vec2 d = view.direction(toward);
        EXPECT_NEAR(glm::distance(view.centre() + d * 20.0f, s), 0, 1e-3f) << c.heading;
    }
}

TEST(MapView, ItsGroundBoundsHoldWhatItShowsAtAnyTurn) {
    for (const float heading : {0.0f, 30.0f, 45.0f, 123.0f}) {
        const MapView view(kRect, {500, 300}, heading, 0.5f);
        glm::vec2 low, high;
        view.groundBounds(low, high);
        // The rectangle's corners go back to ground inside the bounds.
        for (const glm::vec2 corner :
             {glm::vec2(100, 50), glm::vec2(300, 50), glm::vec2(100, 150), glm::vec2(300, 150)}) {
            const glm::vec2 off = (corner - view.centre()) / 0.5f;
            // Screen right and down back onto the ground: right is the heading turned by 90.
            const float h = glm::radians(heading);
            const glm::vec2 up(std::sin(h), std::cos(h)), right(up.y, -up.x);
            const glm::vec2 ground = glm::vec2(500, 300) + right * off.x - up * off.y;
            EXPECT_TRUE(ground.x >= low.x && ground.y >= low.y && ground.x <= high.x && ground.y <= high.y)
                << heading;
            EXPECT_NEAR(glm::distance(view.toScreen(ground), corner), 0, 1e-2f) << heading;
        }
    }
}

TEST(MapView, PinsAPointBeyondItsEdgeOntoTheEdgeTowardsIt) {
    const MapView view(kRect, {0, 0}, 0, 1);
    glm::vec2 far(600, 100);  // far to the right, level with the middle
    EXPECT_TRUE(view.pin(far, 10));
    EXPECT_NEAR(far.x, 290, 1e-4f);
    EXPECT_NEAR(far.y, 100, 1e-4f);
    glm::vec2 corner(500, 400);  // down to the right: along the same line, onto the nearer side
    EXPECT_TRUE(view.pin(corner, 10));
    EXPECT_NEAR(corner.y, 140, 1e-4f);
    EXPECT_NEAR((corner.x - 200) / (corner.y - 100), 300.0f / 300.0f, 1e-4f);
    glm::vec2 near(210, 90);
    EXPECT_FALSE(view.pin(near, 10));
    EXPECT_EQ(near, glm::vec2(210, 90));
}

TEST(MapView, SnappedViewsOfNearbyMiddlesDrawExactlyAlike) {
    // A tenth of a unit apart at half a pixel a unit: the same picture, each within a pixel of its
    // own view.
    const float heading = MapView::stepped(30.2f, 0.5f);
    const MapView a(kRect, {336.33f, 166.0f}, heading, 0.5f), b(kRect, {336.33f, 166.1f}, heading, 0.5f);
    const MapView sa = a.snapped(), sb = b.snapped();
    for (const glm::vec2 g : {glm::vec2(300, 150), glm::vec2(470, 250), glm::vec2(-1000, 4000)}) {
        EXPECT_EQ(sa.toScreen(g), sb.toScreen(g));
        EXPECT_LE(glm::distance(sa.toScreen(g), a.toScreen(g)), 0.71f);
    }
    // The ground's grid lands on whole pixels.
    const glm::vec2 origin = sa.toScreen({0, 0});
    EXPECT_NEAR(origin.x, std::round(origin.x), 1e-3f);
    EXPECT_NEAR(origin.y, std::round(origin.y), 1e-3f);
}

TEST(MapView, HeadingsTakeWholeStepsWithinOneTurn) {
    struct Case {
        float heading, step, stepped;
    };
    const Case cases[] = {{30.2f, 0.5f, 30},     {30.3f, 0.5f, 30.5f}, {359.9f, 0.5f, 0}, {0.1f, 0.5f, 0},
                          {-0.3f, 0.5f, 359.5f}, {721, 3, 0},          {-181, 3, 180}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MapView::stepped(c.heading, c.step), c.stepped) << c.heading;
}

}  // namespace
}  // namespace game
