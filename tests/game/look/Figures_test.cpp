// People and horses built of jointed shapes over a small scene without a camera (so every frame
// poses): one build per figure, a copy's too; strides that follow the ground covered, legs in
// opposite phase, still legs when standing; the seat while riding; a somersault of one full turn
// that ends upright; and the trot's diagonal pairs against the walk's four beats.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "game/look/HorseFigure.h"
#include "game/look/PersonFigure.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

constexpr const char* kScene = R"({ "objects": [
    { "name": "Walker", "position": [0, 0, 0],
      "components": [ { "type": "PersonFigure" },
                      { "type": "Animator", "parameters": ["Box", "Run", "Walk", "Salto", "Grounded",
                        "Moving", "Running", "Jumping", "Falling", "Riding"] } ] },
    { "name": "Passer", "position": [10, 0, 0], "components": [ { "type": "PersonFigure", "varied": true } ] },
    { "name": "Mare", "position": [0, 0, 20],
      "components": [ { "type": "HorseFigure" },
                      { "type": "Animator", "parameters": ["Walk", "Trot", "Gallop", "Graze", "Jump"] } ] }
] })";

int shapesBelow(engine::Transform& t) {
    int n = static_cast<int>(t.object().getComponents<engine::ShapeRenderer>().size());
    for (engine::Transform* c : t.children()) n += shapesBelow(*c);
    return n;
}
int figuresUnder(engine::SceneObject& o) {
    int n = 0;
    for (engine::Transform* c : o.transform().children()) n += c->object().name() == "Figure" ? 1 : 0;
    return n;
}
// The turn of a joint about its side axis, in degrees.
float pitchOf(const engine::Transform& t) {
    const glm::vec3 up = t.localRotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::atan2(up.z, up.y));
}

class FiguresTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Look", kScene);
        start("Look");
        frame();
    }
    PersonFigure& person(const std::string& name) { return *object(name).getComponent<PersonFigure>(); }
    HorseFigure& horse() { return *object("Mare").getComponent<HorseFigure>(); }
    void set(const std::string& name, const char* parameter, bool on) {
        object(name).getComponent<engine::Animator>()->setBool(parameter, on);
    }
    // Moves the object ahead (its +z) at `speed` for `seconds`, a frame at a time.
    void walk(const std::string& name, float speed, float seconds) {
        auto& t = object(name).transform();
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            t.setPosition(t.position() + glm::vec3(0, 0, speed * kFrame));
            frame();
        }
    }
};

TEST_F(FiguresTest, EachFigureIsBuiltOnceAndACopyBuildsItsOwnOnly) {
    frames(10);
    for (const char* name : {"Walker", "Passer"}) {
        engine::SceneObject& o = object(name);
        EXPECT_EQ(figuresUnder(o), 1) << name;
        const auto& j = person(name).joints();
        ASSERT_NE(j.root, nullptr);
        EXPECT_EQ(shapesBelow(*j.root), 14) << name;
        for (auto* joint : {j.hips, j.spine, j.neck, j.shoulder[0], j.shoulder[1], j.elbow[0], j.elbow[1],
                            j.hip[0], j.hip[1], j.knee[0], j.knee[1]})
            EXPECT_NE(joint, nullptr) << name;
    }
    EXPECT_EQ(figuresUnder(object("Mare")), 1);
    EXPECT_GE(shapesBelow(*horse().joints().root), 15);

    // A copy of a built person (as traffic copies a template) carries the parts along; it must
    // not end up with two bodies.
    engine::SceneObject& copy =
        engine().world().instantiate(object("Walker"), {5, 0, 5}, glm::quat(1, 0, 0, 0));
    frames(3);
    EXPECT_EQ(figuresUnder(copy), 1);
    EXPECT_EQ(shapesBelow(*copy.getComponent<PersonFigure>()->joints().root), 14);
}

TEST_F(FiguresTest, StridesFollowTheGroundCoveredWithTheLegsInOppositePhase) {
    PersonFigure& f = person("Passer");
    const float before = f.phase();
    float widest = 0;
    auto& t = object("Passer").transform();
    const float startZ = t.position().z;
    for (int i = 0; i < 100; ++i) {
        walk("Passer", 1.4f, kFrame);
        const auto& p = f.pose();
        widest = std::max(widest, std::abs(p.hip[0]));
        EXPECT_NEAR(p.hip[0], -p.hip[1], 0.01f) << "frame " << i;
        EXPECT_NEAR(p.shoulder[0], -p.shoulder[1], 0.01f) << "frame " << i;
    }
    const float covered = t.position().z - startZ;
    EXPECT_NEAR(f.phase() - before, covered / PersonFigure::kWalkStride * glm::two_pi<float>(), 0.05f);
    EXPECT_GT(widest, 15.0f);

    // Standing: the stride stops and the legs come to rest.
    const float stopped = f.phase();
    frames(60);
    EXPECT_FLOAT_EQ(f.phase(), stopped);
    EXPECT_LT(std::abs(f.pose().hip[0]), 1.0f);
    EXPECT_LT(std::abs(f.pose().hip[1]), 1.0f);

    // A teleport is no stride.
    t.setPosition(t.position() + glm::vec3(0, 0, 50));
    frame();
    EXPECT_FLOAT_EQ(f.phase(), stopped);
}

TEST_F(FiguresTest, RidingSitsWithTheHipsBent) {
    PersonFigure& f = person("Walker");
    const float standing = f.joints().hips->localPosition().y;
    set("Walker", "Riding", true);
    frames(30);
    for (int s = 0; s < 2; ++s) {
        EXPECT_GT(f.pose().hip[s], 60.0f);
        EXPECT_GT(f.pose().knee[s], 60.0f);
        // The thigh points ahead, not down.
        const glm::vec3 thigh = f.joints().hip[s]->rotation() * glm::vec3(0, -1, 0);
        EXPECT_GT(thigh.z, 0.8f);
    }
    EXPECT_LT(f.joints().hips->localPosition().y, standing - 0.3f);
    set("Walker", "Riding", false);
    frames(30);
    EXPECT_LT(std::abs(f.pose().hip[0]), 2.0f);
}

TEST_F(FiguresTest, ASomersaultTurnsOnceOverItsTimeAndEndsUpright) {
    PersonFigure& f = person("Walker");
    set("Walker", "Salto", true);
    const double from = gameTime();
    float last = 0;
    bool upsideDown = false;
    while (gameTime() < from + f.saltoTime + 0.2) {
        frame();
        EXPECT_GE(f.saltoAngle(), last);
        last = f.saltoAngle();
        const glm::vec3 up = f.joints().hips->rotation() * glm::vec3(0, 1, 0);
        if (up.y < -0.95f) {
            upsideDown = true;
            EXPECT_NEAR(gameTime() - from, f.saltoTime / 2, 0.35f);
            EXPECT_GT(f.joints().hips->position().y, 1.2f) << "lifted while upside down";
        }
    }
    EXPECT_TRUE(upsideDown);
    EXPECT_FLOAT_EQ(f.saltoAngle(), 360.0f);
    const glm::vec3 up = f.joints().hips->rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
    set("Walker", "Salto", false);
    frames(30);
    EXPECT_NEAR(f.joints().hips->localPosition().y, PersonFigure::kHipHeight, 0.02f);
    EXPECT_NEAR(pitchOf(*f.joints().hips), 0.0f, 0.01f);
}

TEST_F(FiguresTest, TheTrotMovesDiagonalLegsTogetherAndTheWalkInFourBeats) {
    using Leg = HorseFigure::Leg;
    HorseFigure& h = horse();
    set("Mare", "Trot", true);
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
        walk("Mare", 4.5f, kFrame);
        EXPECT_NEAR(h.upperAngle(Leg::FrontLeft), h.upperAngle(Leg::HindRight), 0.01f) << i;
        EXPECT_NEAR(h.upperAngle(Leg::FrontRight), h.upperAngle(Leg::HindLeft), 0.01f) << i;
        EXPECT_NEAR(h.upperAngle(Leg::FrontLeft), -h.upperAngle(Leg::FrontRight), 0.01f) << i;
        widest = std::max(widest, std::abs(h.upperAngle(Leg::FrontLeft)));
    }
    EXPECT_EQ(h.gait(), HorseFigure::Gait::Trot);
    EXPECT_GT(widest, 15.0f);

    // The walk: each leg a quarter of a cycle after another, so no two swing alike.
    set("Mare", "Trot", false);
    set("Mare", "Walk", true);
    float apart = 0;
    for (int i = 0; i < 150; ++i) {
        walk("Mare", 1.8f, kFrame);
        apart = std::max(apart, std::abs(h.upperAngle(Leg::FrontLeft) - h.upperAngle(Leg::HindRight)));
    }
    EXPECT_EQ(h.gait(), HorseFigure::Gait::Walk);
    EXPECT_GT(apart, 10.0f);
}

TEST_F(FiguresTest, GrazingPutsTheHeadDown) {
    HorseFigure& h = horse();
    const float standing = h.joints().head->position().y;
    set("Mare", "Graze", true);
    frames(150);
    EXPECT_LT(h.joints().head->position().y, standing - 1.0f);
}

}  // namespace
}  // namespace game::testing
