// The view distance from the device memory: the bands' edges, once per camera creation, and an
// object without a camera.

#include "game/view/CamFar.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/ViewRig.h"

namespace game::testing {
namespace {

class CamFarTest : public ViewRig {
  protected:
    // A camera object whose CamFar wakes with the given bands.
    engine::SceneObject& makeFarCamera(bool withCamera) {
        engine::SceneObject& o = world().createObject("MainCamera");
        o.setActive(false);
        if (withCamera) o.addComponent<engine::Camera>();
        auto& far = o.addComponent<CamFar>();
        far.ram1 = 600;
        far.ram2 = 1000;
        far.ram3 = 1500;
        far.ram4 = 2500;
        o.setActive(true);
        return o;
    }
};

TEST_F(CamFarTest, PicksTheBandOfTheDeviceMemory) {
    struct Case {
        int memoryMB;
        float far;
    };
    const Case cases[] = {
        {0, 600},     {512, 600},   {1200, 600},  {1201, 1000},  {2500, 1000},
        {2501, 1500}, {3500, 1500}, {3501, 2500}, {16384, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        restart();
        engine().platform().overrideMemoryMB(c.memoryMB);
        engine::SceneObject& o = makeFarCamera(true);
        EXPECT_EQ(o.getComponent<engine::Camera>()->farClipPlane, c.far);
    }
}

TEST_F(CamFarTest, IsSetOnceAtCreation) {
    engine().platform().overrideMemoryMB(1000);
    engine::SceneObject& o = makeFarCamera(true);
    engine().platform().overrideMemoryMB(8000);
    o.setActive(false);
    o.setActive(true);
    run(0.5f);
    EXPECT_EQ(o.getComponent<engine::Camera>()->farClipPlane, 600);
}

TEST_F(CamFarTest, WithoutACameraDoesNothing) {
    engine().platform().overrideMemoryMB(1000);
    engine::SceneObject& o = makeFarCamera(false);
    run(0.1f);
    // A camera added later keeps its own far plane.
    o.addComponent<engine::Camera>();
    run(0.1f);
    EXPECT_EQ(o.getComponent<engine::Camera>()->farClipPlane, 1000);
    EXPECT_TRUE(logTexts().empty());
}

}  // namespace
}  // namespace game::testing
