// What `print sight` says of an object: in view with nothing solid between, blocked by what stands
// on the line (or by what the camera stands inside), or outside the view.

#include "app/script/SightCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

class SightCheckTest : public tests::EngineFixture {
  protected:
    engine::SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
        engine::SceneObject& o = world().createObject(name);
        o.transform().setPosition(at);
        o.setActive(false);
        auto& c = o.addComponent<engine::Collider>();
        c.size = size;
        c.isTrigger = trigger;
        o.setActive(true);
        return o;
    }
};

TEST_F(SightCheckTest, ClearBlockedOrOutsideTheView) {
    struct Case {
        const char* name;
        glm::vec3 target;
        const char* wall;  // a box of that name between the camera and the target, if any
        bool trigger;
        bool cameraInside;  // a box round the camera
        const char* sight;
    };
    const Case cases[] = {
        {"in view", {0, 0, 10}, nullptr, false, false, "clear"},
        {"a wall between", {0, 0, 10}, "Wall", false, false, "blocked by Wall"},
        {"a trigger between", {0, 0, 10}, "Zone", true, false, "clear"},
        {"the camera inside a car", {0, 0, 10}, nullptr, false, true, "blocked by Car"},
        {"behind the camera", {0, 0, -10}, nullptr, false, false, "outside"},
        {"off to the side", {30, 0, 5}, nullptr, false, false, "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        world().createObject("MainCamera").addComponent<engine::Camera>();
        // Its own collider stands between the camera and its middle, and does not count.
        engine::SceneObject& target = box("Player", c.target, {1, 2, 1});
        if (c.wall) box(c.wall, {0, 0, 5}, {4, 4, 0.5f}, c.trigger);
        if (c.cameraInside) box("Car", {0, 0, 0}, {2, 1.5f, 4});
        frame();
        EXPECT_EQ(app::SightCheck::judge(engine(), target), c.sight);
    }
}

}  // namespace
