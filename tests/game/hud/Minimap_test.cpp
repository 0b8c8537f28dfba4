// The town's maps: the minimap marks its portals and purchase counters in the order of the scene's
// objects and follows them as they come and go; its ground comes from the town's shapes and lanes
// and grows with an area streamed in; it turns with the view; M opens the full map; and at every
// screen size the labels of both maps keep apart and inside their map.

#include "game/hud/Minimap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawing.h"
#include "engine/ui/UiLayout.h"
#include "game/hud/MapLabels.h"
#include "game/view/OrbitCamera.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class MinimapTest : public GameFixture {
  protected:
    Minimap& minimap() { return *engine().world().findAll<Minimap>().front(); }

    std::vector<std::string> marks() {
        std::vector<std::string> out;
        for (const Minimap::Mark& m : minimap().marksNow()) {
            if (m.kind == Minimap::MarkKind::Portal || m.kind == Minimap::MarkKind::Counter)
                out.push_back(m.text);
        }
        return out;
    }

    // The camera looks along `yaw` at once, as after the player turned the view.
    void look(float yaw) {
        auto* camera = engine().world().findAll<OrbitCameraBase>().front();
        camera->x = camera->xSmooth = yaw;
        camera->xVelocity = 0;
    }

    struct Drawn {
        engine::UiRect rect;
        std::vector<std::pair<std::string, engine::UiRect>> texts;
    };
    // What the drawing on `holder` shows: its rectangle on the screen and its texts, but for the
    // glyphs on the counters' icons.
    Drawn drawn(const std::string& holder) {
        const auto& d = *object(holder).getComponent<engine::UiDrawing>();
        const auto& render = engine().render();
        Drawn out{
            engine::UiLayout(render.screenWidth(), render.screenHeight()).place(d.anchor, d.offset, d.size),
            {}};
        for (const auto& s : d.shapes()) {
            if (s.kind == engine::UiDrawing::ShapeKind::Text && d.text(s) != "$")
                out.texts.emplace_back(std::string(d.text(s)), s.box);
        }
        return out;
    }

    // Every text inside the rectangle, none over another, none twice; the texts it shows.
    std::set<std::string> expectApartAndInside(const Drawn& d, const std::string& where) {
        std::set<std::string> shown;
        const engine::UiRect& r = d.rect;
        for (std::size_t i = 0; i < d.texts.size(); ++i) {
            const auto& [text, a] = d.texts[i];
            EXPECT_TRUE(shown.insert(text).second) << where << ": " << text << " twice";
            EXPECT_TRUE(a.x >= r.x && a.y >= r.y && a.x + a.w <= r.x + r.w && a.y + a.h <= r.y + r.h)
                << where << ": " << text << " reaches out of the map";
            for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
                EXPECT_FALSE(MapLabels::overlap(a, d.texts[j].second))
                    << where << ": " << text << " over " << d.texts[j].first;
            }
        }
        return shown;
    }
};

TEST_F(MinimapTest, MarksPortalsAndCountersInTheSceneOrderAsTheyComeAndGo) {
    start("City");
    // Portals by their door's sign, counters by their place: the dealer's three side by side are
    // one label, the first's.
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "", "", "Ship"));

    // A counter that goes, and a copy of a portal made later (far from the first), show at once:
    // the copy last, with a label of its own.
    engine::World& world = engine().world();
    world.destroy(object("buyMoto"));
    engine::SceneObject& copy = world.instantiate(object("Portal_ToGym1"), {0, 0, 0}, {1, 0, 0, 0});
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "", "Ship", "Gym"));
    frames(1);
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "", "Ship", "Gym"));

    // A hidden portal is not marked; an object merely named as a portal is none.
    copy.setActive(false);
    world.createObject("Portal_Nowhere");
    EXPECT_THAT(marks(), ElementsAre("Beach", "Home", "Gym", "Ranch", "Garden", "Dealer", "", "Ship"));
}

TEST_F(MinimapTest, MarksTheVehiclesAndTheMoneyThatLieAbout) {
    start("City");
    frames(2);
    int money = 0, vehicles = 0;
    std::set<std::string> named;
    for (const Minimap::Mark& m : minimap().marksNow()) {
        money += m.kind == Minimap::MarkKind::Money;
        if (m.kind == Minimap::MarkKind::Vehicle) {
            ++vehicles;
            named.insert(m.text);
            EXPECT_GT(m.size.x, m.size.y) << m.text << " is longer than wide";
        }
    }
    EXPECT_EQ(money, 30);  // money2 ... money31
    // The second retro car goes unnamed beside the first, the ship beside its counter's label.
    EXPECT_THAT(named, ElementsAre("", "Motorbike", "Retro"));
    object("Player").transform().setPosition(object("money7").transform().position());
    run(0.3);
    int left = 0;
    for (const Minimap::Mark& m : minimap().marksNow()) left += m.kind == Minimap::MarkKind::Money;
    EXPECT_EQ(left, 29);
}

TEST_F(MinimapTest, ItsGroundIsTheTownsStreetsBlocksAndWaterAndGrowsWithAnArea) {
    start("City");
    frames(1);
    std::set<MapKind> kinds;
    for (const auto& a : minimap().scenery().areas()) kinds.insert(a.kind);
    EXPECT_EQ(kinds, (std::set<MapKind>{MapKind::Water, MapKind::Sand, MapKind::Park, MapKind::Paving,
                                        MapKind::Street, MapKind::Block}));
    // The town's streets run from x 320 to 740 and z 180 to 460 (and on to the edge of the town).
    const glm::vec2 low = minimap().scenery().townLow(), high = minimap().scenery().townHigh();
    EXPECT_LT(low.x, 320);
    EXPECT_GT(high.x, 740);
    EXPECT_LT(low.y, 180);
    EXPECT_GT(high.y, 460);
    EXPECT_GT(low.x, 200);  // not the sea and fields around it
    EXPECT_LT(high.y, 700);

    const std::size_t town = minimap().scenery().areas().size();
    engine().scenes().loadAsync("Market");
    for (int i = 0; i < 20 && !engine().world().findScene("Market"); ++i) frames(1);
    frames(1);
    EXPECT_GT(minimap().scenery().areas().size(), town);
    engine().scenes().unloadAsync("Market");
    for (int i = 0; i < 20 && engine().world().findScene("Market"); ++i) frames(1);
    frames(1);
    EXPECT_EQ(minimap().scenery().areas().size(), town);
}

TEST_F(MinimapTest, TurnsWithTheView) {
    start("City");
    // The home's door lies a few steps north of where the player starts.
    const auto homeLabelBelowMiddle = [&] {
        run(2 * minimap().repaintEvery);
        const Drawn d = drawn("MinimapPanel");
        for (const auto& [text, box] : d.texts) {
            if (text == "Home") return box.y + box.h / 2 > d.rect.y + d.rect.h / 2;
        }
        ADD_FAILURE() << "no label for the home";
        return false;
    };
    look(0);
    EXPECT_FALSE(homeLabelBelowMiddle());
    EXPECT_NEAR(std::remainder(minimap().viewHeading(), 360.0f), 0, 1);
    look(180);
    EXPECT_TRUE(homeLabelBelowMiddle());
    EXPECT_NEAR(std::remainder(minimap().viewHeading() - 180, 360.0f), 0, 1);
}

// Turning all the time, the minimap is drawn afresh about twenty times a second, not every frame: each
// time with the view of that frame.
TEST_F(MinimapTest, ATurningMinimapIsDrawnAboutTwentyTimesASecond) {
    start("City");
    frames(1);
    const auto& d = *object("MinimapPanel").getComponent<engine::UiDrawing>();
    const auto picture = [&] {
        std::vector<glm::vec2> corners;
        for (const auto& s : d.shapes()) {
            if (s.kind != engine::UiDrawing::ShapeKind::Polygon) continue;
            const auto c = d.corners(s);
            corners.insert(corners.end(), c.begin(), c.end());
        }
        return corners;
    };
    std::vector<glm::vec2> last = picture();
    int drawn = 0, since = 0;
    for (int frame = 0; frame < 60; ++frame) {  // a second at 60 frames a second
        look(3.0f * static_cast<float>(frame));
        frames(1);
        const std::vector<glm::vec2> now = picture();
        ++since;
        if (now == last) continue;
        ++drawn;
        EXPECT_GE(since, 3) << frame;  // 50 ms apart at the least
        since = 0;
        last = now;
    }
    EXPECT_GE(drawn, 15);
    EXPECT_LE(drawn, 21);
}

TEST_F(MinimapTest, TheKeyOpensTheFullMapAndLeavingTheTownClosesIt) {
    start("City");
    frames(1);
    const auto shown = [&](const char* name) { return object(name).activeInHierarchy(); };
    EXPECT_TRUE(shown("MinimapCanvas"));
    EXPECT_FALSE(shown("FullMapCanvas"));
    engine().input().pressKey("m");
    frames(1);
    EXPECT_TRUE(minimap().fullMapOpen());
    EXPECT_FALSE(shown("MinimapCanvas"));
    EXPECT_TRUE(shown("FullMapCanvas"));
    // Drawn in the frame it opened in, whenever the minimap was drawn last.
    EXPECT_FALSE(object("FullMapPanel").getComponent<engine::UiDrawing>()->shapes().empty());
    engine().input().pressKey("m");
    frames(1);
    EXPECT_TRUE(shown("MinimapCanvas"));
    EXPECT_FALSE(shown("FullMapCanvas"));

    engine().input().pressKey("m");
    frames(1);
    loadScene("ToMenu");
    frames(1);
    EXPECT_FALSE(minimap().fullMapOpen());
    EXPECT_FALSE(shown("MinimapCanvas"));
    EXPECT_FALSE(shown("FullMapCanvas"));
}

// The labels of both maps at each screen size, at crowded places and turned every way: apart, inside
// their map, the home's beside the player where the game starts, and on the full map every portal's.
TEST_F(MinimapTest, LabelsNeverOverlapAtAnyScreenSize) {
    start("City");
    struct Spot {
        const char* what;
        glm::vec3 at;
    };
    const Spot spots[] = {
        {"where the game starts", {336.33f, 20, 166}},
        {"at the dealership's counters", {470, 20, 244}},
        {"at the harbour", {700, 20, 165}},
        {"in the middle of the town", {500, 20, 320}},
    };
    const glm::ivec2 sizes[] = {{854, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    for (const glm::ivec2 size : sizes) {
        engine().render().setScreenSize(size.x, size.y);
        const std::string screen = std::to_string(size.x) + "x" + std::to_string(size.y);
        for (const Spot& spot : spots) {
            for (const float yaw : {0.0f, 37.0f, 135.0f, 250.0f}) {
                object("Player").transform().setPosition(spot.at);
                look(yaw);
                run(2 * minimap().repaintEvery);
                const std::string where = screen + " " + spot.what + " looking " + std::to_string(int(yaw));
                const std::set<std::string> shown =
                    expectApartAndInside(drawn("MinimapPanel"), "minimap " + where);
                if (spot.at != spots[0].at) continue;
                EXPECT_TRUE(shown.count("Home")) << where;
            }
        }
        engine().input().pressKey("m");
        frames(2);
        const std::set<std::string> shown = expectApartAndInside(drawn("FullMapPanel"), "full map " + screen);
        for (const char* portal : {"Home", "Gym", "Ranch", "Garden", "Beach"}) {
            EXPECT_TRUE(shown.count(portal)) << screen << ": " << portal;
        }
        engine().input().pressKey("m");
        frames(1);
    }
}

}  // namespace
}  // namespace game::testing
