// How people are dressed and built: a crowd's looks come from their numbers, the same number the
// same look, every style at about its share and statures and girths over their whole range; and a
// figure is built as its look says: the shapes of each hair style, top and bottom, bare arms and
// legs where the clothes end, and a taller person taller from the same feet.

#include "game/look/PersonLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/render/ShapeRenderer.h"
#include "game/look/PersonFigure.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

TEST(PersonLookPick, TheSameNumberGivesTheSameLookAndACrowdHasEveryStyleAtItsShare) {
    constexpr int kPeople = 4000;
    std::map<HairStyle, int> hair;
    std::map<TopStyle, int> tops;
    std::map<BottomStyle, int> bottoms;
    std::set<std::tuple<int, int, int, float, float>> kinds;
    float shortest = 2, tallest = 0, slightest = 2, broadest = 0;
    for (std::uint32_t n = 0; n < kPeople; ++n) {
        const PersonLook a = PersonLook::pick(n * 2654435761u);
        const PersonLook b = PersonLook::pick(n * 2654435761u);
        ASSERT_EQ(a.hairStyle, b.hairStyle);
        ASSERT_EQ(a.shirt, b.shirt);
        ASSERT_EQ(a.stature, b.stature);
        ++hair[a.hairStyle];
        ++tops[a.top];
        ++bottoms[a.bottom];
        kinds.insert({static_cast<int>(a.hairStyle), static_cast<int>(a.top), static_cast<int>(a.bottom),
                      a.shirt.r, a.trousers.g});
        shortest = std::min(shortest, a.stature);
        tallest = std::max(tallest, a.stature);
        slightest = std::min(slightest, a.girth);
        broadest = std::max(broadest, a.girth);
    }
    // Shares in parts of 20, each within two parts in a hundred of its count.
    const auto near = [&](int count, int parts) { EXPECT_NEAR(count, kPeople * parts / 20, kPeople / 50); };
    near(hair[HairStyle::Short], 7);
    near(hair[HairStyle::Long], 5);
    near(hair[HairStyle::Bun], 2);
    near(hair[HairStyle::Bald], 2);
    near(hair[HairStyle::Cap], 4);
    near(tops[TopStyle::TShirt], 9);
    near(tops[TopStyle::LongSleeves], 6);
    near(tops[TopStyle::Jacket], 5);
    near(bottoms[BottomStyle::Trousers], 11);
    near(bottoms[BottomStyle::Shorts], 5);
    near(bottoms[BottomStyle::Skirt], 4);
    EXPECT_GT(kinds.size(), 1000u);
    EXPECT_GE(shortest, PersonLook::kShortest);
    EXPECT_LT(shortest, PersonLook::kShortest + 0.01f);
    EXPECT_LE(tallest, PersonLook::kTallest);
    EXPECT_GT(tallest, PersonLook::kTallest - 0.01f);
    EXPECT_GE(slightest, PersonLook::kSlightest);
    EXPECT_LE(broadest, PersonLook::kBroadest);
}

const char* const kPeople = R"({ "objects": [
    { "name": "Plain", "components": [ { "type": "PersonFigure" } ] },
    { "name": "Runner", "position": [3, 0, 0], "components": [
        { "type": "PersonFigure", "hairStyle": "bald", "top": "long-sleeves", "bottom": "shorts" } ] },
    { "name": "Walker", "position": [6, 0, 0], "components": [
        { "type": "PersonFigure", "hairStyle": "cap", "top": "jacket", "bottom": "skirt",
          "jacket": [0.7, 0.15, 0.12] } ] },
    { "name": "Reader", "position": [9, 0, 0], "components": [
        { "type": "PersonFigure", "hairStyle": "long" } ] },
    { "name": "Dancer", "position": [12, 0, 0], "components": [ { "type": "PersonFigure", "hairStyle": "bun" } ] },
    { "name": "Tall", "position": [15, 0, 0], "components": [ { "type": "PersonFigure", "stature": 1.1 } ] },
    { "name": "Broad", "position": [18, 0, 0], "components": [ { "type": "PersonFigure", "girth": 1.25 } ] }
] })";

int shapesBelow(const engine::Transform& t) {
    int n = static_cast<int>(t.object().getComponents<engine::ShapeRenderer>().size());
    for (const engine::Transform* c : t.children()) n += shapesBelow(*c);
    return n;
}
// The lowest and highest points of every shape below `t`, and its widest reach across x.
void reach(const engine::Transform& t, float& low, float& high, float& wide) {
    for (const engine::ShapeRenderer* r : t.object().getComponents<engine::ShapeRenderer>()) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 s((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                              (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 at = r->transform().transformPoint(r->center + s * r->size);
            low = std::min(low, at.y);
            high = std::max(high, at.y);
            wide = std::max(wide, std::abs(at.x - t.position().x));
        }
    }
    for (const engine::Transform* c : t.children()) reach(*c, low, high, wide);
}

class PersonLookTest : public SmallSceneFixture {
  protected:
    void SetUp() override {
        writeScene("Street", kPeople);
        start("Street");
        frame();
    }
    const PersonFigure::Joints& joints(const std::string& name) {
        return object(name).getComponent<PersonFigure>()->joints();
    }
    static glm::vec3 colour(const engine::Transform* joint, std::size_t which = 0) {
        return joint->object().getComponents<engine::ShapeRenderer>().at(which)->color;
    }
};

TEST_F(PersonLookTest, EachStyleHasItsShapesAndTheClothesEndWhereTheySay) {
    struct Case {
        const char* who;
        int shapes;
        bool bareForearms, bareThighs, bareShins;
    } cases[] = {
        {"Plain", 14, true, false, false},   // short hair, a t-shirt and trousers
        {"Runner", 15, false, false, true},  // no hair; two hands out of the sleeves; shorts
        {"Walker", 19, false, true, true},   // a cap and its brim; the shirt down the jacket; hands; a skirt
        {"Reader", 15, true, false, false},  // long hair down the back
        {"Dancer", 15, true, false, false},  // a bun
    };
    for (const Case& c : cases) {
        const auto& j = joints(c.who);
        const PersonFigure& p = *object(c.who).getComponent<PersonFigure>();
        EXPECT_EQ(shapesBelow(*j.root), c.shapes) << c.who;
        EXPECT_EQ(colour(j.elbow[0]) == p.skin, c.bareForearms) << c.who;
        EXPECT_EQ(colour(j.hip[1]) == p.skin, c.bareThighs) << c.who;
        EXPECT_EQ(colour(j.knee[1]) == p.skin, c.bareShins) << c.who;
    }
    const PersonFigure& walker = *object("Walker").getComponent<PersonFigure>();
    EXPECT_EQ(colour(joints("Walker").spine), walker.jacket);
    EXPECT_EQ(colour(joints("Walker").spine, 1), walker.shirt);
    EXPECT_EQ(colour(joints("Walker").neck, 1), walker.jacket);  // the cap
}

TEST_F(PersonLookTest, ATallerPersonIsTallerFromTheSameFeetAndABroaderOneBroader) {
    float low[3] = {9, 9, 9}, high[3] = {-9, -9, -9}, wide[3] = {0, 0, 0};
    const char* who[] = {"Plain", "Tall", "Broad"};
    for (int i = 0; i < 3; ++i) reach(*joints(who[i]).root, low[i], high[i], wide[i]);
    EXPECT_NEAR(low[1], low[0] * 1.1f, 1e-3f);  // the soles, at the ground
    EXPECT_NEAR(high[1], high[0] * 1.1f, 1e-3f);
    EXPECT_GT(high[0], 1.7f);
    EXPECT_NEAR(high[2], high[0], 1e-3f);
    EXPECT_GT(wide[2], wide[0] * 1.1f);
}

}  // namespace
}  // namespace game::testing
