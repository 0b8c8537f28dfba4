// The shipped levels keep the walking player on their ground: walking for long in any direction
// ends at an edge, never in a fall over it; the town's street and beach are stood on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/FallGuard.h"
#include "packages/character/UserControl.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

class LevelEdges : public GameFixture {
  protected:
    glm::vec3 playerAt() { return object("Player").transform().position(); }
};

TEST_F(LevelEdges, WalkingAnyWayEndsAtAnEdgeOnTheGround) {
    struct Case {
        const char* scene;
        glm::vec3 start;
        float groundY;  // where the player stands
    };
    const Case cases[] = {
        {"ToHome1", {0, 0, 0}, 0},
        {"ToGym1", {0, 0, 20}, 0},
        {"ToHorse1", {0, 0, 0}, 0},
        {"ToGarden1", {0, 0, 0}, 0},
        {"City", {336.33f, 20, 166}, 20},
        {"City", {841.2722f, 1.210763f, 170.8203f}, 1.190763f},  // the beach below the streets
    };
    const glm::vec2 inputs[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    start("ToHome1");
    for (const Case& c : cases) {
        for (const glm::vec2 in : inputs) {
            SCOPED_TRACE(::testing::Message() << c.scene << " from " << c.start.x << ", " << c.start.z
                                              << " input " << in.x << ", " << in.y);
            loadScene(c.scene);
            object("Player").transform().setPosition(c.start);
            frames(10);
            EXPECT_NEAR(playerAt().y, c.groundY, 0.03f) << "does not stand on the ground";
            // Long enough to cross the levels (the town's edges nearest the start).
            engine().input().setAxis("Horizontal", in.x);
            engine().input().setAxis("Vertical", in.y);
            run(30);
            engine().input().setAxis("Horizontal", 0);
            engine().input().setAxis("Vertical", 0);
            frames(30);
            // Portals on the way lead into other levels; wherever it ends it stands on the ground
            // there, and never went over an edge to be put back.
            EXPECT_GT(playerAt().y, -0.5f)
                << "fell off the world at " << playerAt().x << ", " << playerAt().z;
            EXPECT_TRUE(object("Player").getComponent<packages::UserControl>()->grounded())
                << "not on the ground at " << playerAt().x << ", " << playerAt().y << ", " << playerAt().z;
            EXPECT_EQ(object("Player").getComponent<engine::FallGuard>()->putBacks, 0)
                << "went over an edge at " << playerAt().x << ", " << playerAt().z << " and was put back";
        }
    }
}

}  // namespace
}  // namespace game::testing
