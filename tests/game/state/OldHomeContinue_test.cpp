// Continuing a save that names the old home "xxHome": the player reappears on the beach below the
// town's streets, stays in the camera's view there, and has a way back up to the streets.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "game/state/SaveGame.h"
#include "game/state/SaveSystem.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

class OldHomeContinue : public GameFixture {
  protected:
    glm::vec3 playerAt() { return object("Player").transform().position(); }
    void walkInto(const std::string& portal) {
        object("Player").transform().setPosition(object(portal).transform().position());
        frames(3);
    }
    // The player's body, half way up, inside the gameplay camera's view.
    bool cameraSeesPlayer() {
        const auto* camera = object("MainCamera").getComponent<engine::Camera>();
        const engine::CameraView view(*camera, 16.0f / 9.0f);
        return view.sees(playerAt() + glm::vec3(0, 0.9f, 0), 0.3f);
    }
};

TEST_F(OldHomeContinue, ThePlayerIsSeenOnTheBeachAndFindsTheWayBackToTheStreets) {
    start("City");
    frames(1);
    SaveSystem::instance->setLevel("xxHome");
    SaveSystem::instance->Save();
    ASSERT_TRUE(host_.restart("ToMenu"));
    frames(1);
    engine().world().findAll<SaveGame>().front()->Continue();
    frames(3);
    ASSERT_EQ(engine().scenes().activeSceneName(), "City");

    const glm::vec3 beach = playerAt();
    EXPECT_NEAR(beach.x, 841.2722f, 1e-3f);
    EXPECT_NEAR(beach.y, 1.210763f, 1e-3f);
    EXPECT_NEAR(beach.z, 170.8203f, 1e-3f);
    run(1);
    EXPECT_TRUE(cameraSeesPlayer()) << "camera at y " << object("MainCamera").transform().position().y;

    walkInto("Portal_Beach");
    ASSERT_EQ(engine().scenes().activeSceneName(), "ToHome1");
    walkInto("Portal_City");
    ASSERT_EQ(engine().scenes().activeSceneName(), "City");
    const glm::vec3 street = playerAt();
    EXPECT_NEAR(street.x, 336.33f, 1e-3f);
    EXPECT_FLOAT_EQ(street.y, 20.0f) << "not on the streets";
    EXPECT_NEAR(street.z, 172.17f, 1e-3f);
    run(1);
    EXPECT_TRUE(cameraSeesPlayer());
}

}  // namespace
}  // namespace game::testing
