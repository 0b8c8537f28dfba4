#include "engine/render/RenderSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/IoError.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PlainFrames.h"
#include "tests/support/StageScene.h"

namespace {

using engine::Image;

class RenderSystemTest : public tests::EngineFixture {
  protected:
    engine::RenderSystem& render() { return engine().render(); }
    // The lookups here and in shape() are dereferenced unchecked, so the name must belong to a
    // loaded object that has the component.
    engine::Camera& camera(const char* name) {
        return *world().findObject(name)->getComponent<engine::Camera>();
    }
    engine::ShapeRenderer& shape(const char* name) {
        return *world().findObject(name)->getComponent<engine::ShapeRenderer>();
    }
    std::filesystem::path temp(const std::string& name) { return engine().config().dataDir / name; }
    void loadStage() {
        writeScene("Stage", tests::kStageScene);
        ASSERT_TRUE(engine().scenes().loadNow("Stage"));
        // The captures go into this folder, and writing one into a folder that does not exist is
        // an error, so it is created up front.
        std::filesystem::create_directories(engine().config().dataDir);
    }
};

TEST_F(RenderSystemTest, TheCameraEnabledLastDrawsAndTheOneBeforeTakesOverWhenItGoes) {
    writeScene("Two", R"({"objects": [
        {"name": "Main", "components": [{"type": "Camera"}]},
        {"name": "Pause", "active": false, "components": [{"type": "Camera"}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Two"));
    EXPECT_EQ(render().activeCamera(), &camera("Main"));
    world().findObject("Pause")->setActive(true);
    EXPECT_EQ(render().activeCamera(), &camera("Pause"));
    world().findObject("Pause")->setActive(false);
    EXPECT_EQ(render().activeCamera(), &camera("Main"));
    // Pause is inactive by now, so no camera is left to take over.
    camera("Main").setEnabled(false);
    EXPECT_EQ(render().activeCamera(), nullptr);
    // Main is enabled again first, so that the null after the frame comes from its destruction and
    // not from the earlier disabling.
    camera("Main").setEnabled(true);
    world().destroy(*world().findObject("Main"));
    frame();
    EXPECT_EQ(render().activeCamera(), nullptr);
}

TEST_F(RenderSystemTest, AShapeIsVisibleWhileAnEnabledCameraSeesIt) {
    loadStage();
    EXPECT_TRUE(shape("Crate").isVisible());
    // Behind the camera, beyond its far plane, switched off: not visible.
    world().findObject("Crate")->transform().setPosition({0, 2, -20});
    // No frame runs between the move and the question, so visibility has to follow the transform's
    // current position.
    EXPECT_FALSE(shape("Crate").isVisible());
    world().findObject("Crate")->transform().setPosition({0, 2, 200});
    EXPECT_FALSE(shape("Crate").isVisible());
    world().findObject("Crate")->transform().setPosition({0, 2, 0});
    shape("Crate").setEnabled(false);
    EXPECT_FALSE(shape("Crate").isVisible());
    shape("Crate").setEnabled(true);
    // Any camera will do, not just the one that draws.
    engine::SceneObject& back = world().createObject("Back");
    // At z = 10 and turned half round, this camera looks towards -z, so the crate, later put at z
    // = -5, is 15 units ahead of it.
    back.transform().setPosition({0, 2, 10});
    back.transform().setEulerAngles({0, 180, 0});
    back.addComponent<engine::Camera>();
    camera("Eye").setEnabled(false);
    world().findObject("Crate")->transform().setPosition({0, 2, -5});
    EXPECT_TRUE(shape("Crate").isVisible());
    // The crate's renderer is still enabled, but with Eye disabled too, no camera is left to see
    // it.
    back.setActive(false);
    EXPECT_FALSE(shape("Crate").isVisible());
}

// The drawing camera's view is kept from one question to the next and made again as soon as
// anything it is made of changes: each change turns a point that the view saw into one it does not.
TEST_F(RenderSystemTest, TheDrawingCamerasViewFollowsItsPoseItsLensAndTheScreen) {
    using engine::World;
    const auto eye = [](World& w) -> engine::SceneObject& { return *w.findObject("Eye"); };
    const auto lens = [](World& w) -> engine::Camera& {
        return *w.findObject("Eye")->getComponent<engine::Camera>();
    };
    struct Case {
        const char* what;
        glm::vec3 point;
        std::function<void(World&, engine::RenderSystem&)> change;
    };
    const Case cases[] = {
        {"moved past it",
         {0, 2, 0},
         [&](World& w, auto&) {
             eye(w).transform().setPosition({0, 2, 20});
         }},
        {"turned round",
         {0, 2, 0},
         [&](World& w, auto&) {
             eye(w).transform().setEulerAngles({0, 180, 0});
         }},
        {"a nearer far plane", {0, 2, 0}, [&](World& w, auto&) { lens(w).farClipPlane = 5; }},
        {"a further near plane", {0, 2, 0}, [&](World& w, auto&) { lens(w).nearClipPlane = 15; }},
        {"a narrower lens", {8, 2, 0}, [&](World& w, auto&) { lens(w).fieldOfView = 30; }},
        {"an upright screen", {8, 2, 0}, [](World&, engine::RenderSystem& r) { r.setScreenSize(720, 1280); }},
        {"another camera draws",
         {0, 2, 15},
         [](World& w, auto&) {
             engine::SceneObject& back = w.createObject("Back");
             back.transform().setPosition({0, 2, 10});
             back.transform().setEulerAngles({0, 180, 0});
             back.addComponent<engine::Camera>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        loadStage();
        ASSERT_NE(render().activeView(), nullptr);
        EXPECT_TRUE(render().activeView()->sees(c.point, 0));
        c.change(world(), render());
        EXPECT_FALSE(render().activeView()->sees(c.point, 0));
    }
    camera("Back").setEnabled(false);
    camera("Eye").setEnabled(false);
    EXPECT_EQ(render().activeView(), nullptr) << "no camera draws";
}

// The shapes to draw follow the shapes' coming and going; the static ones are kept from frame to
// frame under a version that changes only when they change, whenever they were marked static.
TEST_F(RenderSystemTest, TheShapesToDrawFollowWhatIsEnabledAndTheStaticOnesKeepTheirVersion) {
    writeScene("Shapes", R"({"objects": [
        {"name": "Town", "components": [{"type": "ShapeRenderer"}, {"type": "StaticGeometry"}],
         "children": [{"name": "Roof", "components": [{"type": "ShapeRenderer"}]}]},
        {"name": "Walker", "components": [{"type": "ShapeRenderer"}],
         "children": [{"name": "Arm", "position": [1, 0, 0], "components": [{"type": "ShapeRenderer"}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Shapes"));
    const auto count = [](const std::vector<engine::DrawItem>& items) { return items.size(); };
    const engine::SceneItems first = render().sceneItems();
    // Town carries the static mark and Roof inherits it as its child, which makes two.
    EXPECT_EQ(count(first.statics), 2u);  // marked after the town's own shape was enabled
    EXPECT_EQ(count(first.moving), 2u);
    const std::uint64_t version = first.staticVersion;
    EXPECT_EQ(first.moving[0].group, first.moving[1].group);  // the arm goes with its walker
    EXPECT_EQ(first.moving[0].group, &world().findObject("Walker")->transform());

    world().findObject("Arm")->setActive(false);
    const engine::SceneItems second = render().sceneItems();
    EXPECT_EQ(count(second.moving), 1u);
    EXPECT_EQ(second.staticVersion, version);  // moving shapes do not touch the static ones
    // A shape that blinks on and off, many times between two frames: counted once while it is on.
    for (bool on : {true, false, true, true, false, true}) world().findObject("Arm")->setActive(on);
    EXPECT_EQ(count(render().sceneItems().moving), 2u);
    world().findObject("Arm")->setActive(false);
    // One switch-off must be enough after the burst above; an entry added twice would leave the
    // arm behind.
    EXPECT_EQ(count(render().sceneItems().moving), 1u);
    world().findObject("Walker")->transform().setPosition({5, 0, 0});
    // With the arm off, the walker is the sole moving shape, so index 0 is certain to be it.
    EXPECT_FLOAT_EQ(render().sceneItems().moving[0].boundsCenter.x, 5);

    world().destroy(*world().findObject("Roof"));
    // The frame lets the destruction reach the render system before the items are counted.
    frame();
    const engine::SceneItems third = render().sceneItems();
    EXPECT_EQ(count(third.statics), 1u);
    EXPECT_NE(third.staticVersion, version);
    // Both kinds are counted together here: Town as the static shape and Walker as the moving one,
    // the arm still being off.
    EXPECT_EQ(render().drawItems().size(), 2u);

    // Marked static by setting the field alone: it leaves the moving shapes all the same.
    world().findObject("Walker")->getComponent<engine::ShapeRenderer>()->isStatic = true;
    // A plain field assignment notifies nobody, so the change has to be noticed while the items
    // are gathered. Walker joins Town, and with the arm inactive nothing is left moving.
    const engine::SceneItems fourth = render().sceneItems();
    EXPECT_EQ(count(fourth.statics), 2u);
    EXPECT_EQ(count(fourth.moving), 0u);
    EXPECT_NE(fourth.staticVersion, third.staticVersion);
}

TEST_F(RenderSystemTest, CapturesAreWrittenAsPngsOfTheScreenSize) {
    loadStage();
    int drawn = 0;
    tests::PlainFrames::use(render(), &drawn);
    frame();
    EXPECT_EQ(drawn, 0) << "frames without a window are drawn for captures only";
    render().setScreenSize(320, 200);
    const auto now = temp("now.png");
    render().captureNow(now);
    EXPECT_EQ(engine::PngFile::read(now).width(), 320);
    EXPECT_EQ(engine::PngFile::read(now).at(10, 10), tests::PlainFrames::kColour);

    // What the game asks for is written once the frame is drawn.
    const auto asked = temp("asked.png");
    render().capture(asked);
    EXPECT_FALSE(std::filesystem::exists(asked));
    frame();
    const Image written = engine::PngFile::read(asked);
    EXPECT_EQ(written.height(), 200);
    EXPECT_THAT(render().captured(), ::testing::ElementsAre(now, asked));
    EXPECT_EQ(drawn, 2);
}

// A capture that cannot be written, or whose frame cannot be drawn without a window (nothing draws
// such frames, or what should draw them cannot be made), is an error that says why, and the game goes on.
TEST_F(RenderSystemTest, ACaptureThatCannotBeMadeIsAnErrorAndTheGameGoesOn) {
    loadStage();
    const struct Case {
        const char* what;
        const char* file;
        engine::RenderSystem::FrameDrawerMaker drawer;
        const char* says;
    } cases[] = {
        {"unwritable", "missing-folder/shot.png", [] { return std::make_unique<tests::PlainFrames>(); },
         "missing-folder"},
        {"no drawer", "shot.png", nullptr, "nothing draws frames without a window"},
        {"no drawer made", "shot.png",
         []() -> std::unique_ptr<engine::FrameDrawer> { throw std::runtime_error("no drawing module here"); },
         "frames without a window cannot be drawn: no drawing module here"},
    };
    for (const Case& c : cases) {
        render().setFrameDrawer(c.drawer);
        const auto file = temp(c.file);
        try {
            render().captureNow(file);
            ADD_FAILURE() << c.what << ": written";
        } catch (const engine::IoError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.says)) << c.what;
        }
        newLogTexts();
        render().capture(file);
        frame();
        frame();
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        const std::vector<std::string> lines = newLogTexts();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_THAT(lines[0], ::testing::StartsWith("screen capture: ")) << c.what;
        EXPECT_THAT(lines[0], ::testing::HasSubstr(c.says)) << c.what;
    }
    EXPECT_TRUE(render().captured().empty());
}

}  // namespace
