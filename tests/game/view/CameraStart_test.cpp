// The orbit camera's start: the town puts a returning player back at the saved place facing the
// saved heading turned round, if the place has ground under it (a save made before the player ever
// reached the town holds the origin); elsewhere only the cursor and the start angles are set, and
// in the town without a save system the start does nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Euler.h"
#include "game/view/OrbitCamera.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

struct StartCase {
    const char* name;
    const char* scene;
    bool saveSystem;
    bool saved;
    bool ground;    // solid ground under the saved place
    bool placed;    // the target is put at the saved place
    bool startRan;  // cursor and start angles set
};

const StartCase kStartCases[] = {
    {"TownWithSave", "City", true, true, true, true, true},
    {"TownWithSaveOverNoGround", "City", true, true, false, false, true},
    {"TownWithoutSave", "City", true, false, true, false, true},
    {"OtherSceneWithSave", "ToGym1", true, true, true, false, true},
    {"OtherSceneWithoutSaveSystem", "ToGym1", false, false, true, false, true},
    {"TownWithoutSaveSystem", "City", false, false, true, false, false},
};

class CameraStart : public ViewRig, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CameraStart, RestoresTheSavedPlaceOnlyInTheTown) {
    const StartCase& c = GetParam();
    const glm::vec3 savedPos{120, 20, 60};
    const float savedRot = 10;
    const glm::vec3 cameraAngles{20, 30, 0};
    const glm::quat sceneHeading = engine::Euler::toQuat({0, 75, 0});

    openScene(c.scene);
    if (c.ground) makeBox("Street", savedPos - glm::vec3(0, 0.5f, 0), {10, 1, 10}, 0);
    if (c.saveSystem) makeSaveSystem(c.saved, savedPos, savedRot);
    makeControl();
    engine::SceneObject& target = makeTarget({300, 20, 170});
    target.transform().setRotation(sceneHeading);
    auto& cam = makeCamera<PlayerCamera2>(&target, cameraAngles);
    cam.visibleMouseCursor = false;
    ASSERT_TRUE(engine().input().cursorVisible());
    frame();

    if (c.placed) {
        EXPECT_EQ(target.transform().position(), savedPos);
        // The camera's quaternion x and z, read as degrees, tilt the target by a fraction of a degree.
        const glm::quat q = engine::Euler::toQuat(cameraAngles);
        const glm::quat expected = engine::Euler::toQuat({q.x, savedRot + 180, q.z});
        EXPECT_NEAR(std::abs(glm::dot(target.transform().rotation(), expected)), 1.0f, 1e-6f);
        EXPECT_NEAR(eulerOf(target).y, 190, 1e-3f);
        // The camera was turned the same way before its angles were read.
        EXPECT_NEAR(cam.x, 190, 1e-3f);
        EXPECT_NEAR(cam.y, q.x, 1e-3f);
    } else {
        EXPECT_EQ(target.transform().position(), glm::vec3(300, 20, 170));
        EXPECT_NEAR(std::abs(glm::dot(target.transform().rotation(), sceneHeading)), 1.0f, 1e-6f);
    }
    if (c.startRan) {
        EXPECT_FALSE(engine().input().cursorVisible());
        if (!c.placed) {
            EXPECT_NEAR(cam.x, 30, 1e-3f);
            EXPECT_NEAR(cam.y, 20, 1e-3f);
        }
    } else {
        EXPECT_TRUE(engine().input().cursorVisible());
        EXPECT_EQ(cam.x, 0);
        EXPECT_EQ(cam.y, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
