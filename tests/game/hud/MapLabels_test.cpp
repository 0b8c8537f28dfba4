// Labels beside their icons: the first asked has the first choice, others go round it, the map's
// edge and the icons kept clear send them elsewhere, and one with no room is left out. Crowds of
// labels never overlap.

#include "game/hud/MapLabels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::UiRect;
using Placed = std::vector<std::optional<UiRect>>;

// The sides expected below depend on these bounds: a box must lie within x 0 to 200 and y 0 to
// 120.
constexpr UiRect kBounds{0, 0, 200, 120};
constexpr float kFont = 12;

// Gives back one entry for each wanted label, in the same order, with an empty one where a label
// found no room.
Placed place(const std::vector<MapLabels::Wanted>& wanted, const std::vector<UiRect>& keepClear = {}) {
    Placed out;
    MapLabels::place(wanted, kFont, kBounds, keepClear, out);
    return out;
}

// Where a box lies from its point: r(ight), l(eft), a(bove), b(elow) or two of them for a corner.
std::string side(const std::optional<UiRect>& box, glm::vec2 at) {
    // Tests above and below before right and left, so a corner reads "bl", not "lb". A box beside
    // the point spans its height and gets one letter only.
    if (!box) return "-";
    std::string s;
    if (box->y + box->h <= at.y) s += "a";
    if (box->y >= at.y) s += "b";
    if (box->x >= at.x) s += "r";
    if (box->x + box->w <= at.x) s += "l";
    return s;
}

TEST(MapLabels, EachTakesTheFirstFreePlaceAroundItsIcon) {
    const glm::vec2 p{100, 60};
    struct Case {
        const char* what;
        std::vector<MapLabels::Wanted> wanted;
        std::vector<UiRect> keepClear;
        std::vector<std::string> sides;
    };
    // The expected sides follow from the numbers. For "Garden" at (195, 4) only 5 units remain to
    // the right, and a box beside the icon, taller than the 12 of the font, would reach above 0,
    // so it goes below to the left. In the kept-clear case the icon covers x 120 to 132 and y 50
    // to 62, just where the right-hand box would lie.
    const Case cases[] = {
        {"alone: to the right", {{p, 6, "Gym"}}, {}, {"r"}},
        {"by the right edge: to the left", {{{190, 60}, 6, "Gym"}}, {}, {"l"}},
        {"in the top right corner: below to the left", {{{195, 4}, 4, "Garden"}}, {}, {"bl"}},
        {"two on one icon: the second goes left", {{p, 6, "Home"}, {p, 6, "Gym"}}, {}, {"r", "l"}},
        {"an icon kept clear on the right sends it left", {{p, 6, "Home"}}, {{120, 50, 12, 12}}, {"l"}},
        {"four on one icon: right, left, above, below",
         {{p, 6, "A"}, {p, 6, "B"}, {p, 6, "C"}, {p, 6, "D"}},
         {},
         {"r", "l", "a", "b"}},
        {"no text, no label", {{p, 6, ""}}, {}, {"-"}},
        {"too wide for the map: left out", {{p, 6, "A name far too long to fit anywhere at all"}}, {}, {"-"}},
    };
    for (const Case& c : cases) {
        const Placed placed = place(c.wanted, c.keepClear);
        // Stops here on a wrong size, as the loop below indexes both lists with the same i.
        ASSERT_EQ(placed.size(), c.wanted.size()) << c.what;
        std::vector<std::string> sides;
        for (std::size_t i = 0; i < placed.size(); ++i) sides.push_back(side(placed[i], c.wanted[i].at));
        EXPECT_EQ(sides, c.sides) << c.what;
    }
}

TEST(MapLabels, ABoxHoldsItsTextWithRoomAndClearsItsIcon) {
    const glm::vec2 size = MapLabels::boxSize("15,000", kFont);
    // Six characters at 0.62 of the font size each make 44.64; the box must be wider still, so
    // that the text has a margin.
    EXPECT_GT(size.x, 6 * 0.62f * kFont);
    EXPECT_GT(size.y, kFont);
    const Placed placed = place({{{100, 60}, 8, "15,000"}});
    ASSERT_TRUE(placed[0]);
    EXPECT_GE(placed[0]->x, 108);                                       // beyond the icon's half size
    EXPECT_FALSE(MapLabels::overlap({0, 0, 10, 10}, {10, 0, 10, 10}));  // touching is not overlapping
    // These two share a corner of only 0.5 by 0.5, which already counts.
    EXPECT_TRUE(MapLabels::overlap({0, 0, 10, 10}, {9.5f, 9.5f, 10, 10}));
}

TEST(MapLabels, CrowdsNeverOverlapEachOtherTheIconsOrTheEdge) {
    const char* names[] = {"Home", "Gym", "Horse", "Garden", "Beach", "5,000", "10,000", "15,000", "7,000"};
    // The fixed seed gives the same crowds on every run with the same standard library, so a
    // failing round can be repeated by its number.
    std::mt19937 random(7);
    // Points fall up to 20 units outside the map on each side, so labels of icons on and beyond
    // the edge are tried too.
    std::uniform_real_distribution<float> x(-20, 220), y(-20, 140);
    for (int round = 0; round < 200; ++round) {
        std::vector<MapLabels::Wanted> wanted;
        std::vector<UiRect> icons;
        for (const char* n : names) {
            const glm::vec2 at{x(random), y(random)};
            wanted.push_back({at, 6, n});
            // The square matches the half size of 6 given above: 12 by 12 around the point. Each
            // label must therefore clear its own icon as well as the others.
            icons.push_back({at.x - 6, at.y - 6, 12, 12});
        }
        const Placed placed = place(wanted, icons);
        int shown = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i]) continue;
            ++shown;
            const UiRect& a = *placed[i];
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= 200 && a.y + a.h <= 120) << round;
            // Starting at i + 1 compares each pair once and no box with itself.
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (!placed[j]) continue;
                EXPECT_FALSE(MapLabels::overlap(a, *placed[j])) << round << ": " << i << ", " << j;
            }
            for (const UiRect& icon : icons) EXPECT_FALSE(MapLabels::overlap(a, icon)) << round << ": " << i;
        }
        // Without this, a placing that left out every label would pass all the checks above.
        EXPECT_GT(shown, 0) << round;
    }
}

}  // namespace
}  // namespace game
