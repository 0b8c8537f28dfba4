#include "engine/render/RenderSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/IoError.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StageScene.h"

namespace {

using engine::Image;

class RenderSystemTest : public tests::EngineFixture {
  protected:
    engine::RenderSystem& render() { return engine().render(); }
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
        std::filesystem::create_directories(engine().config().dataDir);
    }
};

void expectNear(const Image& image, const tests::StagePixel& p) {
    const int x = static_cast<int>(p.at.x * image.width());
    const int y = static_cast<int>(p.at.y * image.height());
    const Image::Pixel got = image.at(x, y);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], p.color[c], tests::kStageTolerance) << p.what << " channel " << c;
    }
}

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
    camera("Main").setEnabled(false);
    EXPECT_EQ(render().activeCamera(), nullptr);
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
    EXPECT_FALSE(shape("Crate").isVisible());
    world().findObject("Crate")->transform().setPosition({0, 2, 200});
    EXPECT_FALSE(shape("Crate").isVisible());
    world().findObject("Crate")->transform().setPosition({0, 2, 0});
    shape("Crate").setEnabled(false);
    EXPECT_FALSE(shape("Crate").isVisible());
    shape("Crate").setEnabled(true);
    // Any camera will do, not just the one that draws.
    engine::SceneObject& back = world().createObject("Back");
    back.transform().setPosition({0, 2, 10});
    back.transform().setEulerAngles({0, 180, 0});
    back.addComponent<engine::Camera>();
    camera("Eye").setEnabled(false);
    world().findObject("Crate")->transform().setPosition({0, 2, -5});
    EXPECT_TRUE(shape("Crate").isVisible());
    back.setActive(false);
    EXPECT_FALSE(shape("Crate").isVisible());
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
    EXPECT_EQ(count(render().sceneItems().moving), 1u);
    world().findObject("Walker")->transform().setPosition({5, 0, 0});
    EXPECT_FLOAT_EQ(render().sceneItems().moving[0].boundsCenter.x, 5);

    world().destroy(*world().findObject("Roof"));
    frame();
    const engine::SceneItems third = render().sceneItems();
    EXPECT_EQ(count(third.statics), 1u);
    EXPECT_NE(third.staticVersion, version);
    EXPECT_EQ(render().drawItems().size(), 2u);

    // Marked static by setting the field alone: it leaves the moving shapes all the same.
    world().findObject("Walker")->getComponent<engine::ShapeRenderer>()->isStatic = true;
    const engine::SceneItems fourth = render().sceneItems();
    EXPECT_EQ(count(fourth.statics), 2u);
    EXPECT_EQ(count(fourth.moving), 0u);
    EXPECT_NE(fourth.staticVersion, third.staticVersion);
}

TEST_F(RenderSystemTest, TheHeadlessFrameDrawsTheKnownSceneWithItsLightAndFog) {
    loadStage();
    render().setScreenSize(640, 360);
    const Image image = render().headlessFrame();
    ASSERT_EQ(image.width(), 640);
    ASSERT_EQ(image.height(), 360);
    for (const auto& p : tests::kStagePixels) expectNear(image, p);
    // The ball stands left of the crate.
    EXPECT_GT(image.at(200, 180).b, 100);
}

TEST_F(RenderSystemTest, WithoutACameraTheFrameIsSkyUnderTheWidgetsAndLabels) {
    writeScene("Hud", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Plate", "components": [{"type": "Panel", "anchor": "top-left", "offset": [0, 0],
            "size": [640, 360], "color": [0, 0, 0], "alpha": 1}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    engine::GuiLabel label;
    label.x = 700;
    label.y = 400;
    label.w = 500;
    label.h = 100;
    label.text = "HELLO";
    label.style.fontSize = 80;
    label.style.color = {1, 0, 0, 1};
    engine().ui().label(label);
    const Image image = render().headlessFrame();
    EXPECT_EQ(image.at(100, 100), (Image::Pixel{0, 0, 0, 255}));  // the panel, on the reference screen
    EXPECT_EQ(image.at(1200, 100), (Image::Pixel{153, 191, 230, 255}));
    int red = 0;
    for (int y = 400; y < 500; ++y) {
        for (int x = 700; x < 1200; ++x) red += image.at(x, y) == Image::Pixel{255, 0, 0, 255};
    }
    EXPECT_GT(red, 500) << "the label's text is drawn";
}

// A name in the world lies under the widgets; a screen label (the frame rate) over them.
TEST_F(RenderSystemTest, NamesInTheWorldLieUnderThePanelsAndScreenLabelsOverThem) {
    writeScene("Hud", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Plate", "components": [{"type": "Panel", "anchor": "top-left", "offset": [0, 0],
            "size": [640, 360], "color": [0, 0, 0], "alpha": 1}]}]}]})");
    ASSERT_TRUE(engine().scenes().loadNow("Hud"));
    const auto redOver = [&](bool inWorld) {
        engine().ui().beginGui();
        engine::GuiLabel label;
        label.x = 50;
        label.y = 50;
        label.w = 500;
        label.h = 100;
        label.text = "HELLO";
        label.style.fontSize = 80;
        label.style.color = {1, 0, 0, 1};
        label.inWorld = inWorld;
        engine().ui().label(label);
        const Image image = render().headlessFrame();
        int red = 0;
        for (int y = 50; y < 150; ++y) {
            for (int x = 50; x < 550; ++x) red += image.at(x, y) == Image::Pixel{255, 0, 0, 255};
        }
        return red;
    };
    EXPECT_EQ(redOver(true), 0);
    EXPECT_GT(redOver(false), 500);
}

TEST_F(RenderSystemTest, CapturesAreWrittenAsPngsOfTheScreenSize) {
    loadStage();
    render().setScreenSize(320, 200);
    const auto now = temp("now.png");
    render().captureNow(now);
    EXPECT_EQ(engine::PngFile::read(now).width(), 320);

    // What the game asks for is written once the frame is drawn.
    const auto asked = temp("asked.png");
    render().capture(asked);
    EXPECT_FALSE(std::filesystem::exists(asked));
    frame();
    const Image written = engine::PngFile::read(asked);
    EXPECT_EQ(written.height(), 200);
    EXPECT_THAT(render().captured(), ::testing::ElementsAre(now, asked));
}

TEST_F(RenderSystemTest, ACaptureThatCannotBeWrittenIsAnErrorAndTheGameGoesOn) {
    loadStage();
    const auto nowhere = temp("missing-folder") / "shot.png";
    EXPECT_THROW(render().captureNow(nowhere), engine::IoError);
    render().capture(nowhere);
    frame();
    frame();
    EXPECT_TRUE(render().captured().empty());
    long errors = 0;
    for (const auto& text : logTexts()) errors += text.find("screen capture") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

}  // namespace
