// The orbit camera and the vehicle package's chase camera on one camera: the chase camera has the
// view while the player drives, from where the orbit camera left it, and the orbit camera takes it
// back when the player gets out, going on from where the chase camera left it: no cut either way.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/scene/SceneManager.h"
#include "game/registry.h"
#include "game/view/OrbitCamera.h"
#include "packages/traffic/ChaseCamera.h"
#include "packages/traffic/VehicleBoarding.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingMotor.h"

namespace game::testing {
namespace {

const char* const kScene = R"({ "objects": [
  { "name": "Managers", "components": [ { "type": "ControlManager" } ] },
  { "name": "Ground", "components": [ { "type": "Collider", "size": [200, 1, 200], "center": [0, -0.5, 0] } ] },
  { "name": "Player", "tag": "Player", "position": [7, 0, 0],
    "components": [ { "type": "UserControl" }, { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                      "center": [0, 0.9, 0] },
                    { "type": "VehicleBoarding" } ] },
  { "name": "Car", "position": [10, 0, 0],
    "components": [ { "type": "Rigidbody", "isKinematic": true },
                    { "type": "Collider", "size": [2, 1.1, 4], "center": [0, 0.95, 0] },
                    { "type": "RecordingMotor" } ],
    "children": [ { "name": "Handle", "tag": "HandleTrigger",
                    "components": [ { "type": "Collider", "isTrigger": true, "size": [8, 3, 8],
                                      "center": [0, 1.5, 0] } ] } ] },
  { "name": "MainCamera", "position": [7, 3, -5], "rotation": [20, 0, 0],
    "components": [ { "type": "Camera" },
                    { "type": "PlayerCamera", "target": "Player", "targetOffset": [0, 1.5, 0],
                      "cameraDistance": 2.75 },
                    { "type": "ChaseCamera", "driver": "Player" } ] }
] })";

class CameraHandOver : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override {
        game::registerTypes(types);
        types.add<tests::RecordingMotor>("RecordingMotor");
    }
    void SetUp() override {
        writeScene("Street", kScene);
        ASSERT_TRUE(engine().scenes().loadNow("Street"));
        run(2);
    }
    engine::Transform& camera() { return object("MainCamera").transform(); }
    PlayerCamera& orbit() { return *object("MainCamera").getComponent<PlayerCamera>(); }
    packages::VehicleBoarding& boarding() {
        return *object("Player").getComponent<packages::VehicleBoarding>();
    }
    glm::vec3 pivot() { return object("Player").transform().position() + orbit().targetPos; }
    // The largest step the camera makes from one frame to the next over `frames` frames.
    float largestStep(int frames) {
        float largest = 0;
        glm::vec3 last = camera().position();
        for (int i = 0; i < frames; ++i) {
            frame();
            largest = std::max(largest, glm::distance(camera().position(), last));
            last = camera().position();
        }
        return largest;
    }
};

TEST_F(CameraHandOver, TheChaseCameraDrivesAndTheOrbitCameraTakesTheViewBack) {
    EXPECT_NEAR(glm::distance(camera().position(), pivot()), 2.65f, 0.02f) << "the walking arm";

    boarding().GetIn();
    // Handed over without a cut: the view swings out to its framing.
    EXPECT_LT(largestStep(10), 0.5f);
    engine().input().setAxis("Vertical", 1);
    run(3);
    engine().input().setAxis("Vertical", 0);
    run(0.5f);
    const glm::vec3 car = object("Car").transform().position();
    EXPECT_GT(car.z, 10);
    const glm::vec3 offset = camera().position() - car;
    EXPECT_NEAR(offset.x, 0, 0.02f);
    EXPECT_NEAR(offset.y, 1.5f + 6.5f * std::tan(glm::radians(5.0f)), 0.02f) << "looking down at its top";
    EXPECT_NEAR(offset.z, -6.5f, 0.02f) << "behind the car, not at the player's orbit arm";

    boarding().GetOut();
    // Taken back from where the chase camera stood, looking at the player, and eased in to the
    // walking arm: no cut.
    EXPECT_LT(largestStep(1), 0.15f);
    const glm::vec3 look = glm::normalize(pivot() - camera().position());
    EXPECT_GT(glm::dot(look, camera().forward()), 0.99f);
    EXPECT_LT(largestStep(60), 0.5f);
    run(2);
    EXPECT_NEAR(glm::distance(camera().position(), pivot()), 2.65f, 0.02f);
    // Its own again: the mouse turns it.
    const float yaw = orbit().x;
    engine().input().setAxis("Mouse X", 1);
    frame();
    EXPECT_NEAR(orbit().x, yaw + 3, 1e-3f);
}

}  // namespace
}  // namespace game::testing
