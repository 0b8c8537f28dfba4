#include "app/window/inspector/ObjectPicker.h"

#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>

#include "engine/core/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "tests/support/ScriptedSession.h"

namespace {

// The town, with the drawing camera high above it looking up into an empty sky, where two boxes
// stand one behind the other: a small one 6 m ahead (a trigger volume), a large one at 12 m.
class ObjectPickerTest : public ::testing::Test {
  protected:
    ObjectPickerTest() {
        engine::Engine& e = session_.engine();
        camera_ = e.render().activeCamera();
        camera_->transform().setPosition({0, 500, 0});
        camera_->transform().setRotation(engine::Euler::toQuat({-60, 30, 0}));
        const glm::vec3 ahead = camera_->transform().forward();
        near_ = &box("Near", 6.0f * ahead, 1.0f, true);
        far_ = &box("Far", 12.0f * ahead, 4.0f, false);
    }
    engine::SceneObject& box(const char* name, glm::vec3 offset, float size, bool trigger) {
        engine::SceneObject& o = session_.engine().world().createObject(name);
        o.transform().setPosition(camera_->transform().position() + offset);
        o.transform().setRotation(camera_->transform().rotation());
        // Shaped before it joins the physics world, as a scene file's collider is.
        o.setActive(false);
        auto& c = o.addComponent<engine::Collider>();
        c.size = glm::vec3(size);
        c.isTrigger = trigger;
        o.setActive(true);
        return o;
    }
    // Where a point of the world shows on the 1280x720 screen.
    glm::vec2 onScreen(glm::vec3 world) const {
        const engine::CameraView view(*camera_, 1280.0f / 720.0f);
        const glm::vec4 c = view.viewProjection() * glm::vec4(world, 1);
        return {(c.x / c.w * 0.5f + 0.5f) * 1280, (0.5f - c.y / c.w * 0.5f) * 720};
    }
    engine::SceneObject* pick(glm::vec2 at, bool triggers) {
        const auto hit = app::ObjectPicker::pick(session_.engine(), at, {1280, 720}, triggers);
        return hit ? &hit->collider->object() : nullptr;
    }

    tests::ScriptedSession session_{"City"};
    engine::Camera* camera_ = nullptr;
    engine::SceneObject* near_ = nullptr;
    engine::SceneObject* far_ = nullptr;
};

TEST_F(ObjectPickerTest, PickingHitsTheNearestObjectUnderTheCursor) {
    const glm::vec3 right = camera_->transform().right();
    const glm::vec2 both = onScreen(near_->transform().position());
    // 1.5 m aside at 12 m, the ray passes 0.75 m aside the small box at 6 m: only the large one is there.
    const glm::vec2 farOnly = onScreen(far_->transform().position() + 1.5f * right);
    const glm::vec2 sky = onScreen(far_->transform().position() + 6.0f * right);
    EXPECT_EQ(pick(both, true), near_);
    EXPECT_EQ(pick(both, false), far_) << "a trigger volume is passed through unless asked for";
    EXPECT_EQ(pick(farOnly, true), far_);
    EXPECT_EQ(pick(sky, true), nullptr);
    // Moved while the game is held, an object is picked where it shows now.
    near_->transform().setPosition(near_->transform().position() + 3.0f * right);
    EXPECT_EQ(pick(both, true), far_);
    EXPECT_EQ(pick(onScreen(near_->transform().position()), true), near_);
}

TEST_F(ObjectPickerTest, TheRayGoesFromTheCameraThroughThePoint) {
    const auto ray = app::ObjectPicker::ray(session_.engine(), {640, 360}, {1280, 720});
    ASSERT_TRUE(ray);
    EXPECT_NEAR(glm::dot(ray->direction, camera_->transform().forward()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ray->origin - camera_->transform().position()), camera_->nearClipPlane, 1e-3f);
    EXPECT_NEAR(ray->length, camera_->farClipPlane - camera_->nearClipPlane, 0.5f);
}

}  // namespace
