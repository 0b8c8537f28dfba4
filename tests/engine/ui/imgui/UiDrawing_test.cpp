// A drawn widget's shapes as the UI draws them (ImGui's draw lists drawn in memory, as both window
// renderers and the headless frame lay them): polygons in either winding, discs, rings with their
// hole and fitted text, all kept inside the widget's rectangle, over its colour.

#include "engine/ui/UiDrawing.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <glm/vec2.hpp>

#include "engine/core/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/imgui/ImGuiRasterizer.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class UiDrawingTest : public tests::EngineFixture {
  protected:
    static constexpr int kW = 640, kH = 360;  // half the reference screen: half its scale

    // A drawing that leaves its rectangle clear under its shapes.
    UiDrawing& drawing() {
        writeScene("Map", R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Map", "components": [{"type": "UiDrawing", "anchor": "top-left",
                                            "offset": [40, 40], "size": [400, 240], "alpha": 0}]}]}]})");
        EXPECT_TRUE(engine().scenes().loadNow("Map"));
        engine().render().setScreenSize(kW, kH);
        return *world().findObject("Map")->getComponent<UiDrawing>();
    }

    // The UI as the window draws it, colours multiplied by alpha over transparent black.
    Image windowUi() {
        ImGuiUi ui(engine().log());
        ui.beginFrame({kW, kH}, 1.0f / 60.0f, nullptr);
        ui.drawWidgets(world(), engine().ui(), false);
        ui.endFrame();
        Image picture(kW, kH, {0, 0, 0, 0});
        ImGuiRasterizer::draw(*ui.drawData(), {0, 0, kW, kH}, picture);
        return picture;
    }
};

TEST_F(UiDrawingTest, ItsShapesAreDrawnWithinItsRectangle) {
    UiDrawing& d = drawing();  // on the screen: 20..220 across, 20..140 down
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    // A triangle reaching out of the rectangle to the left, and a square wound the other way.
    d.polygon(std::array<glm::vec2, 3>{glm::vec2(0, 30), glm::vec2(80, 30), glm::vec2(0, 110)}, red);
    d.polygon(std::array<glm::vec2, 4>{glm::vec2(100, 30), glm::vec2(100, 60), glm::vec2(130, 60),
                                       glm::vec2(130, 30)},
              red);
    d.disc({160, 50}, 12, green);
    d.ring({160, 110}, 16, 6, blue);
    d.text("M", {40, 115, 30, 20}, 14, white);

    struct Probe {
        const char* what;
        int x, y;
        glm::vec4 color;  // transparent: nothing of the drawing there
    };
    const Probe probes[] = {
        {"inside the triangle", 30, 50, red},
        {"the triangle cut at the rectangle's left", 10, 50, {0, 0, 0, 0}},
        {"inside the square wound the other way", 115, 45, red},
        {"in the disc", 160, 50, green},
        {"on the ring's line", 176, 110, blue},
        {"in the ring's hole", 160, 110, {0, 0, 0, 0}},
        {"beside the shapes", 200, 80, {0, 0, 0, 0}},
    };
    const Image window = windowUi();
    for (const Probe& p : probes) {
        const glm::u8vec4 want = p.color.a > 0 ? glm::u8vec4(p.color * 255.0f) : glm::u8vec4(0);
        EXPECT_EQ(window.at(p.x, p.y), want) << p.what;
    }
    // The text lights pixels inside its box only.
    int lit = 0;
    for (int y = 100; y < 150; ++y) {
        for (int x = 25; x < 90; ++x) {
            const bool inBox = x >= 40 && x < 70 && y >= 115 && y < 135;
            if (!inBox) {
                EXPECT_EQ(window.at(x, y).a, 0) << x << "," << y;
                continue;
            }
            lit += window.at(x, y).a > 0;
        }
    }
    EXPECT_GT(lit, 10);
}

TEST_F(UiDrawingTest, ItsColourFillsItsRectangleUnderTheShapesAndStaysOnceCleared) {
    UiDrawing& d = drawing();
    d.color = {0, 0, 1};
    d.alpha = 1;
    d.polygon(std::array<glm::vec2, 3>{glm::vec2(30, 30), glm::vec2(90, 30), glm::vec2(30, 90)},
              {1, 1, 1, 0.5f});
    const Image::Pixel blue(0, 0, 255, 255), whiteOverBlue(128, 128, 255, 255);
    EXPECT_EQ(windowUi().at(40, 40), whiteOverBlue);
    EXPECT_EQ(windowUi().at(200, 120), blue);
    EXPECT_EQ(windowUi().at(230, 120), Image::Pixel(0, 0, 0, 0));  // beyond the rectangle
    d.clear();
    EXPECT_TRUE(d.shapes().empty());
    EXPECT_EQ(windowUi().at(40, 40), blue);
}

}  // namespace
}  // namespace engine
