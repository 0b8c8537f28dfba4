// Both pause variants over one small level: Escape toggles, the pause camera takes the gameplay
// camera's place, the buttons' odd cases (Continue while running, Pause while paused), leaving a
// paused game, Escape under a screen shown over the pause, and what the light variant leaves out
// (the gameplay canvas, the ads).

#include "game/pause/PauseScript.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "game/pause/PauseScript2.h"
#include "game/state/SaveSystem.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// The pause component's JSON is spliced into an otherwise fixed level, so both variants run in the
// same scene. The two cameras stand far apart, (3, 4, 5) against (-50, 0, 0), which makes a
// missing copy of the gameplay view show up. "Above" starts inactive and has sort order 30 against
// the pause canvas's 20, so once activated it lies over the pause.
std::string level(const std::string& pause) {
    return R"({ "objects": [
    { "template": "SaveSystem" },
    { "template": "Ad" },
    { "name": "MainCamera", "position": [3, 4, 5], "components": [ { "type": "Camera" } ] },
    { "name": "PauseCamera", "position": [-50, 0, 0], "components": [ { "type": "Camera" } ] },
    { "name": "Hud" },
    { "name": "PauseCanvas", "components": [ { "type": "Canvas", "sortOrder": 20, "modal": true } ] },
    { "name": "Above", "active": false,
      "components": [ { "type": "Canvas", "sortOrder": 30, "modal": true } ] },
    { "name": "Pause", "components": [ )" +
           pause + R"( ] }
  ] })";
}

// Everything in which the two scripts differ for these tests goes through such a traits struct:
// the component type, its JSON, the name of its ad method and kFull. A test body that names either
// script directly would no longer compile or hold for the other.
struct FullVariant {
    using Type = PauseScript;
    static constexpr bool kFull = true;  // hides the gameplay canvas, shows ads
    static std::string component() {
        return R"({ "type": "PauseScript", "Canvas1": "Hud", "Canvas2": "PauseCanvas",
                    "MainCamera": "MainCamera", "PauseCamera": "PauseCamera" })";
    }
    static void adButton(Type& p) { p.Ads(); }
};
struct LightVariant {
    using Type = PauseScript2;
    static constexpr bool kFull = false;
    static std::string component() {
        // No Canvas1 is given here, so "Hud" is not wired to this script and has to stay visible
        // during a pause.
        return R"({ "type": "PauseScript2", "Canvas2": "PauseCanvas",
                    "MainCamera": "MainCamera", "PauseCamera": "PauseCamera" })";
    }
    static void adButton(Type& p) { p.Ad(); }
};

template <class Variant>
class PauseTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Level", level(Variant::component()));
        // Menu() and NewGame() are expected to end in these two scenes, so both must exist. Each
        // holds one bare object, so nothing declared there could put the time scale or volume
        // right on the pause script's behalf.
        writeScene("ToMenu", R"({ "objects": [ { "name": "Title" } ] })");
        writeScene("ToHome1", R"({ "objects": [ { "name": "Home" } ] })");
        start("Level");
        frame();
    }
    // Looked up anew on each call, because the exit test reloads "Level" and a reference kept
    // across that load would belong to the old scene.
    typename Variant::Type& pause() { return *object("Pause").template getComponent<typename Variant::Type>(); }
    // The press is followed by one frame so the script can react to it; callers may check the
    // result at once.
    void escape() {
        engine().input().pressKey("escape");
        frame();
    }
    bool active(const std::string& name) { return object(name).activeSelf(); }
    float timeScale() { return engine().time().timeScale(); }
    float volume() { return engine().audio().listenerVolume(); }
    engine::Camera* drawing() { return engine().render().activeCamera(); }
    engine::Camera* camera(const std::string& name) { return object(name).template getComponent<engine::Camera>(); }
    void expectRunning() {
        EXPECT_FALSE(pause().paused());
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(volume(), 1);
        EXPECT_FALSE(active("PauseCanvas"));
        EXPECT_TRUE(active("Hud"));
        EXPECT_TRUE(active("MainCamera"));
        EXPECT_FALSE(active("PauseCamera"));
        EXPECT_EQ(drawing(), camera("MainCamera"));
    }
    void expectPaused() {
        EXPECT_TRUE(pause().paused());
        EXPECT_EQ(timeScale(), 0);
        EXPECT_EQ(volume(), 0);
        EXPECT_TRUE(active("PauseCanvas"));
        // Full variant: kFull is true, so the Hud must be off. Light variant: it must still be on.
        EXPECT_EQ(active("Hud"), !Variant::kFull);
        EXPECT_FALSE(active("MainCamera"));
        EXPECT_TRUE(active("PauseCamera"));
        EXPECT_EQ(drawing(), camera("PauseCamera"));
    }
    void expectPauseCameraAt(glm::vec3 position, glm::quat rotation) {
        const auto& t = object("PauseCamera").transform();
        EXPECT_NEAR(glm::distance(t.position(), position), 0, 1e-4);
        // q and -q describe the same rotation, so the dot product of equal facings may be 1 or -1;
        // the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), rotation)), 1, 1e-5);
    }
};

using Variants = ::testing::Types<FullVariant, LightVariant>;
// Each TYPED_TEST below runs once per variant. The fixture is a template there, which is why
// inherited members need "this->".
TYPED_TEST_SUITE(PauseTest, Variants);

// The level declares the pause canvas and pause camera active, so finding them off means they were
// switched off by the end of the first frame.
TYPED_TEST(PauseTest, StartsRunningWithThePauseCanvasAndCameraOff) {
    this->expectRunning();
}

TYPED_TEST(PauseTest, EscapeTwicePausesWithTheGameplayViewAndResumes) {
    auto& main = this->object("MainCamera").transform();
    // The camera is moved after the level has started, so a view remembered from the start would
    // fail; it has to be read at the moment of pausing.
    main.setPosition({12, 7, -3});
    main.setEulerAngles({25, 140, 0});
    const glm::vec3 where = main.position();
    const glm::quat facing = main.rotation();

    this->escape();
    this->expectPaused();
    this->expectPauseCameraAt(where, facing);
    const double frozen = this->gameTime();
    this->frames(5);
    EXPECT_EQ(this->gameTime(), frozen) << "game time ran while paused";

    this->escape();
    this->expectRunning();
    this->frames(5);
    EXPECT_GT(this->gameTime(), frozen);
}

// A screen shown over the pause canvas (the settings, the loss screen) keeps Escape from the pause:
// it neither pauses a lost game nor continues one whose settings are open.
TYPED_TEST(PauseTest, EscapeIsLeftAloneWhileAScreenLiesOverThePause) {
    this->object("Above").setActive(true);
    this->escape();
    this->expectRunning();
    // With the screen gone, one press pauses. Had the ignored press been kept for later, the two
    // together would have toggled back to running.
    this->object("Above").setActive(false);
    this->escape();
    this->expectPaused();
    this->object("Above").setActive(true);
    this->escape();
    this->expectPaused();
    this->object("Above").setActive(false);
    this->escape();
    this->expectRunning();
}

TYPED_TEST(PauseTest, ContinueWhileRunningPutsEverythingInTheRunningState) {
    // Whatever state the level was left in, Continue sets each part of it.
    this->engine().time().setTimeScale(0.5f);
    // Like the 0.5 time scale, 0.25 is neither the running value 1 nor the paused value 0, so the
    // 1 expected afterwards can only have been set by Continue.
    this->engine().audio().setListenerVolume(0.25f);
    this->object("PauseCanvas").setActive(true);
    this->object("PauseCamera").setActive(true);
    this->pause().Continue();
    this->expectRunning();
}

TYPED_TEST(PauseTest, PauseWhilePausedCopiesTheGameplayCameraAgain) {
    this->pause().Pause();
    auto& main = this->object("MainCamera").transform();
    // The gameplay camera is inactive by now, but its transform can still be moved, and the second
    // Pause must read the new pose.
    main.setPosition({-8, 2, 40});
    main.setEulerAngles({0, 270, 0});
    this->pause().Pause();
    this->expectPaused();
    this->expectPauseCameraAt(main.position(), main.rotation());
    // One Escape is enough after two Pause calls: pauses are not counted.
    this->escape();
    this->expectRunning();
}

// One way out of the pause: "menu" picks Menu() over NewGame(), "scene" is the scene that must be
// active afterwards, and "name" only labels failures.
struct Exit {
    const char* name;
    const char* scene;
    bool menu;
};
constexpr Exit kExits[] = {{"Menu", "ToMenu", true}, {"NewGame", "ToHome1", false}};

TYPED_TEST(PauseTest, LeavingAPausedGameRestoresTimeAndVolumeAndForgetsTheReentryPoint) {
    for (const Exit& exit : kExits) {
        SCOPED_TRACE(exit.name);
        this->ads().setAvailability(sdk::AdKind::Interstitial, sdk::Availability::Available);
        this->frame();
        // Both exits run in one test and share the ad counter, so each pass compares against its
        // own starting count.
        const int before = this->ads().showCount(sdk::AdKind::Interstitial);
        // Set beforehand, so that finding it false after the exit proves the exit cleared it.
        SaveSystem::instance->saved = true;
        this->escape();
        ASSERT_EQ(this->timeScale(), 0);
        if (exit.menu)
            this->pause().Menu();
        else
            this->pause().NewGame();
        // Checked before another frame runs: the exit call itself must restore time and volume,
        // without leaving it to the next scene.
        EXPECT_EQ(this->timeScale(), 1);
        EXPECT_EQ(this->volume(), 1);
        EXPECT_FALSE(SaveSystem::instance->saved);
        EXPECT_EQ(this->ads().showCount(sdk::AdKind::Interstitial) - before, TypeParam::kFull ? 1 : 0);
        this->frames(3);
        ASSERT_EQ(this->engine().scenes().activeSceneName(), exit.scene);
        const double t = this->gameTime();
        this->frames(2);
        EXPECT_GT(this->gameTime(), t) << "the next scene is frozen";
        EXPECT_EQ(this->volume(), 1);
        // Puts the fixture back for the next exit: the ad shown by the full variant is closed, and
        // "Level" is loaded again because the next pass needs its Pause object.
        this->ads().close();
        this->engine().scenes().load("Level");
        this->frames(3);
    }
}

TYPED_TEST(PauseTest, TheAdButtonKeepsTheGamePaused) {
    // The ad is available to both variants, so a count of 0 for the light one means it never
    // asked, not that there was nothing to show.
    this->ads().setAvailability(sdk::AdKind::DefaultPlacement, sdk::Availability::Available);
    this->frame();
    this->escape();
    TypeParam::adButton(this->pause());
    this->frame();
    this->expectPaused();
    // Only the full variant asks for the second network's video.
    EXPECT_EQ(this->ads().showCount(sdk::AdKind::DefaultPlacement), TypeParam::kFull ? 1 : 0);
}

}  // namespace
}  // namespace game::testing
