// The fall guard in a run: a walker that goes over an open edge is put back short of it within a
// second; a step down onto lower ground, a place set on ground far below and a rider carried by
// something else are no falls; nothing is put back before the object has ever stood.

#include "engine/physics/FallGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {

// Walks along +x at `speed` and falls under gravity where no ground is under its feet; put
// somewhere by anything else, it stands there from rest (as the game's movers do).
class Walker : public engine::Component {
  public:
    float speed = 4;
    static void reflect(engine::TypeBuilder<Walker>& b) { b.field("speed", &Walker::speed); }
    void update() override {
        const float dt = world().time().deltaTime();
        glm::vec3 p = transform().position();
        if (placed_ && p != *placed_) fall_ = 0;
        auto* physics = findService<engine::PhysicsSystem>();
        const auto ground =
            physics->raycast(p + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 0.6f, {engine::kAllLayers}, false);
        if (ground && fall_ <= 0) {
            p.y = ground->point.y;
            fall_ = 0;
        } else {
            fall_ += 20 * dt;
            p.y = std::max(p.y - fall_ * dt, ground ? ground->point.y : -1e4f);
            if (ground && p.y <= ground->point.y) fall_ = 0;
        }
        p.x += speed * dt;
        object().getComponent<engine::Rigidbody>()->movePosition(p);
        placed_ = transform().position();
    }

  private:
    std::optional<glm::vec3> placed_;
    float fall_ = 0;
};

// A floor 20 wide with its top at y = 0 (x -10 to 10), a lower floor 2 below it from x 10 to 30,
// a far floor at y = -50 (x 170 to 230), and the walker standing at the origin.
std::string floors(bool lowerFloor) {
    const std::string lower = lowerFloor ? R"(
      { "name": "Lower", "position": [20, -2.5, 0], "components": [ { "type": "Collider", "size": [20, 1, 20] } ] },)"
                                         : "";
    return R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "Collider", "size": [20, 1, 20] } ] },)" +
           lower + R"(
      { "name": "Far", "position": [200, -50.5, 0], "components": [ { "type": "Collider", "size": [60, 1, 20] } ] },
      { "name": "Walker", "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
          { "type": "FallGuard" },
          { "type": "Walker", "speed": 0 } ] } ] })";
}

class FallGuardTest : public tests::EngineFixture {
  protected:
    void registerTypes(engine::TypeRegistry& types) override { types.add<Walker>("Walker"); }
    void start(bool lowerFloor) {
        writeScene("Floors", floors(lowerFloor));
        ASSERT_TRUE(engine().scenes().loadNow("Floors"));
        walker_ = world().findObject("Walker");
        ASSERT_NE(walker_, nullptr);
        guard_ = walker_->getComponent<engine::FallGuard>();
        frames(6);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void walk(float speed) { walker_->getComponent<Walker>()->speed = speed; }
    glm::vec3 at() const { return walker_->transform().position(); }

    engine::SceneObject* walker_ = nullptr;
    engine::FallGuard* guard_ = nullptr;
};

TEST_F(FallGuardTest, OverAnEdgeItIsPutBackShortOfItWithinASecond) {
    start(false);
    walk(4);
    float left = -1;  // seconds walked when it went over the edge
    float t = 0;
    while (guard_->putBacks == 0 && t < 5) {
        frame();
        t += kFrame;
        if (left < 0 && at().x > 10.35f) left = t;
    }
    ASSERT_EQ(guard_->putBacks, 1);
    EXPECT_LT(t - left, 1.0f) << "put back within a second of going over";
    EXPECT_NEAR(at().y, 0, 1e-3f);
    // Where it stood half a second before it last stood: two units short of the edge.
    EXPECT_GT(at().x, 7.4f);
    EXPECT_LT(at().x, 9.0f);
    walk(0);
    frames(60);
    EXPECT_NEAR(at().y, 0, 1e-3f) << "stands where it was put back";
    EXPECT_EQ(guard_->putBacks, 1);
    EXPECT_NE(logTexts().back().find("'Walker' fell below the ground at ("), std::string::npos)
        << logTexts().back();
}

TEST_F(FallGuardTest, WhatIsNoFallIsLeftAlone) {
    struct Case {
        const char* what;
        bool lowerFloor;
        glm::vec3 putAt;  // where it is set before it walks
        bool carried;     // its solid collider off, as a rider's is
        float endY;       // where it ends, at the least
    };
    const Case cases[] = {
        {"a step down onto lower ground", true, {0, 0, 0}, false, -2},
        {"put on ground far below", false, {200, -50, 0}, false, -50},
        {"carried, its own collider off", false, {0, 0, 0}, true, -1e4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        start(c.lowerFloor);
        walker_->transform().setPosition(c.putAt);
        walker_->getComponent<engine::Collider>()->setEnabled(!c.carried);
        walk(4);
        frames(4 * 60);
        EXPECT_EQ(guard_->putBacks, 0);
        EXPECT_GE(at().y, c.endY);
        if (c.carried) {
            EXPECT_LT(at().y, -3) << "it fell, and was left to fall";
        }
    }
}

TEST_F(FallGuardTest, NothingIsPutBackBeforeItHasStood) {
    writeScene("Air", R"({ "objects": [
      { "name": "Walker", "position": [0, 50, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true },
          { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
          { "type": "FallGuard" },
          { "type": "Walker", "speed": 0 } ] } ] })");
    ASSERT_TRUE(engine().scenes().loadNow("Air"));
    run(2);
    EXPECT_EQ(world().findObject("Walker")->getComponent<engine::FallGuard>()->putBacks, 0);
    EXPECT_LT(world().findObject("Walker")->transform().position().y, 20);
}

}  // namespace
