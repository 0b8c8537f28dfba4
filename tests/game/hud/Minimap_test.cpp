// The town's minimap marks its portals and purchase counters in the order of the scene's objects,
// and follows them as they come and go, found in the world's lists rather than a look at every
// object.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Horse", "Garden", "$", "$", "$", "$"));

    // A counter that goes, and a copy of a portal made later, show at once: the copy last.
    engine::World& world = engine().world();
    world.destroy(object("buyRetro1"));
    engine::SceneObject& copy = world.instantiate(object("Portal_ToGym1"), {0, 0, 0}, {1, 0, 0, 0});
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Horse", "Garden", "$", "$", "$", "Gym"));
    frames(1);
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Horse", "Garden", "$", "$", "$", "Gym"));

    // A hidden portal is not marked; an object merely named as a portal is none.
    copy.setActive(false);
    world.createObject("Portal_Nowhere");
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Horse", "Garden", "$", "$", "$"));
}

}  // namespace
}  // namespace game::testing
