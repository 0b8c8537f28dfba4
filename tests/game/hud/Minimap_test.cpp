// The town's minimap marks its portals (by their door's sign) and purchase counters (by their
// place) in the order of the scene's objects, and follows them as they come and go, found in the
// world's lists rather than a look at every object. From a few places: every marker wholly inside
// the map, none over another or over the player's and the north mark, each name once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/hud/Minimap.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class MinimapTest : public GameFixture {
  protected:
    std::vector<std::string> marks() {
        std::vector<std::string> out;
        auto* map = engine().world().findAll<Minimap>().front();
        for (const Minimap::Mark& m : map->marksNow()) out.push_back(m.text);
        return out;
    }
};

TEST_F(MinimapTest, MarksPortalsAndCountersInTheSceneOrderAsTheyComeAndGo) {
    start("City");
    // The dealer's three counters side by side are one marker.
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "Ship"));

    // A counter that goes, and a copy of a portal made later (far off, at the rim), show at once:
    // the copy last.
    engine::World& world = engine().world();
    world.destroy(object("buyship"));
    engine::SceneObject& copy = world.instantiate(object("Portal_ToGym1"), {0, 0, 0}, {1, 0, 0, 0});
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "Gym"));
    frames(1);
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "Gym"));

    // A hidden portal is not marked; an object merely named as a portal is none.
    copy.setActive(false);
    world.createObject("Portal_Nowhere");
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer"));
}

TEST_F(MinimapTest, MarkersLieInsideTheMapClearOfOneAnotherEachNameOnce) {
    start("City");
    frames(1);
    const Minimap& map = *object("Comforts").getComponent<Minimap>();
    struct Place {
        const char* what;
        glm::vec3 at;
    };
    const Place places[] = {
        {"the town's start", {336.33f, 20, 166}},
        {"the dealership", {470, 20, 240}},
        {"the harbour", {700, 20, 150}},
        {"far from everything", {100, 20, 700}},
    };
    const auto overlap = [](const Minimap::Mark& a, const Minimap::Mark& b) {
        const glm::vec2 gap = glm::abs(a.at - b.at) * 2.0f;
        return gap.x < a.size.x + b.size.x && gap.y < a.size.y + b.size.y;
    };
    const Minimap::Mark fixed[] = {{"+", {0, 0}, {20, 20}}, {"N", {0, 10 - map.radius}, {20, 20}}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        object("Player").transform().setPosition(p.at);
        frames(1);
        const auto marks = map.marksNow();
        std::set<std::string> names;
        for (const auto& m : marks) {
            EXPECT_LE(std::abs(m.at.x) + m.size.x / 2, map.radius + 1e-3f) << m.text;
            EXPECT_LE(std::abs(m.at.y) + m.size.y / 2, map.radius + 1e-3f) << m.text;
            EXPECT_TRUE(names.insert(m.text).second) << m.text << " twice";
            for (const auto& f : fixed) EXPECT_FALSE(overlap(m, f)) << m.text << " over " << f.text;
            for (const auto& other : marks) {
                if (&other == &m) continue;
                EXPECT_FALSE(overlap(m, other)) << m.text << " over " << other.text;
            }
        }
        EXPECT_TRUE(names.count("Ranch")) << "the ranch's door is signed Ranch";
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) {
            return n.find("Dealer") != std::string::npos;
        })) << ::testing::PrintToString(names);
    }
}

}  // namespace
}  // namespace game::testing
