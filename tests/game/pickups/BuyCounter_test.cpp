// The four purchase counters: prices and flags, the refusal notice and its timing, odd flag values,
// which tag shows the buy button, and a purchase that ends a pending notice and hides it.

#include "game/pickups/BuyCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

using sdk::AdKind;

// The name serves four times in shopScene(): as the object's name, as its component type, and as
// the prefix of its button and its barrier. The x values lie 20 apart while a counter's trigger
// box is 5 wide, so a body placed at x 20 meets the box from 17.5 to 22.5 and no neighbour's.
struct Counter {
    const char* name;
    float x;
};
constexpr std::array<Counter, 4> kCounters{
    {{"buyMoto", 0}, {"buyRetro1", 20}, {"buyRetro2", 40}, {"buyship", 60}}};

// Four counters in a row, each with its own button and a barrier it holds back; one notice panel
// and one purchase sound outside every counter, as in the town.
std::string shopScene() {
    // Shopper and Collector start 100 units away on opposite sides of the row, outside the trigger
    // boxes, so nothing is touched until a test places them.
    std::string objects = R"(
    { "template": "Wallet" },
    { "template": "Ad" },
    { "name": "NoMoneyPanel" },
    { "name": "PurchaseSound", "components": [ { "type": "AudioSource", "clip": "purchase" } ] },
    { "name": "Shopper", "tag": "Player", "position": [0, 0, 100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "capsule", "radius": 0.35, "height": 1.8,
                        "center": [0, 0.9, 0] } ] },
    { "name": "Collector", "tag": "Target", "position": [0, 0, -100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 0.4 } ] })";
    // The barrier is a child of its counter, so removing the counter has to take it along. The
    // button, panel, sound and wallet are separate objects that the component names, and they can
    // still be inspected once the counter is gone.
    for (const Counter& c : kCounters) {
        const std::string n = c.name;
        objects += R"(,
    { "name": ")" + n +
                   R"(Button" },
    { "name": ")" + n +
                   R"(", "position": [)" + std::to_string(c.x) + R"(, 0, 0],
      "components": [
        { "type": "Collider", "shape": "box", "isTrigger": true, "size": [5, 3, 5], "center": [0, 1.5, 0] },
        { "type": ")" +
                   n + R"(", "BuyButton": ")" + n + R"(Button", "obj": "Wallet",
          "panel": "NoMoneyPanel", "Audio": "PurchaseSound" } ],
      "children": [ { "name": ")" +
                   n + R"(Barrier", "position": [0, 1, 4] } ] })";
    }
    return "{ \"objects\": [" + objects + "\n] }";
}

class BuyCounterTest : public SmallSceneFixture {
  protected:
    void SetUp() override { writeScene("Shop", shopScene()); }

    // The shop's first frame, with the rewarded placement ready once the ad network starts.
    void startShop() {
        start("Shop");
        ads().setAvailability(AdKind::RewardedVideoPlacement, sdk::Availability::Available);
        frame();
    }
    glm::vec3 counterPos(const std::string& counter) { return object(counter).transform().position(); }
    // As the buy button does: by the method's name.
    void press(const std::string& counter) {
        // The component is looked up under the counter's own name and dereferenced unchecked, so
        // the counter must still exist. Buy runs inside this call, before the next frame.
        engine::TypeRegistry::call(*object(counter).getComponent(counter), "Buy");
    }
    bool active(const std::string& path) { return object(path).activeSelf(); }
    int purchasePlays() { return object("PurchaseSound").getComponent<engine::AudioSource>()->playCount; }
    std::array<std::int32_t, 4> flags() {
        return {wallet().ind1, wallet().ind2, wallet().ind3, wallet().ind4};
    }
    std::array<int, 5> adShows() {
        return {ads().showCount(AdKind::Interstitial), ads().showCount(AdKind::Rewarded),
                ads().showCount(AdKind::DefaultPlacement), ads().showCount(AdKind::RewardedVideoPlacement),
                ads().showCount(AdKind::Banner)};
    }
    // Counts the routines of the whole world, so tests compare it with a number taken before the
    // press.
    std::size_t routines() { return engine().world().scheduler().routineCount(); }
};

struct PurchaseCase {
    const char* name;
    const char* counter;
    std::int32_t balance;
    // Index of the flag the purchase sets (ind1 ... ind4 as 0 ... 3), or -1 when refused.
    int flag;
    std::int32_t balanceAfter;
    friend void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }
};

// The rows pin the prices: 4999 is refused and 5000 accepted for buyMoto, while 12000 leaving 2000
// puts buyRetro1 at 10000. A balance of 7000 buys the ship but is refused at both retro counters,
// so prices swapped between counters show up.
const PurchaseCase kPurchases[] = {
    {"MotoOneShort", "buyMoto", 4999, -1, 4999},
    {"MotoAtItsPrice", "buyMoto", 5000, 0, 0},
    {"FirstRetroFrom12000", "buyRetro1", 12000, 1, 2000},
    {"SecondRetroAtItsPrice", "buyRetro2", 15000, 2, 0},
    {"ShipAt7000", "buyship", 7000, 3, 0},
    {"FirstRetroAt7000", "buyRetro1", 7000, -1, 7000},
    {"SecondRetroAt7000", "buyRetro2", 7000, -1, 7000},
};

class Purchase : public BuyCounterTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, BuysAtThePriceOrShowsTheNoticeForOneSecond) {
    const PurchaseCase& c = GetParam();
    const std::string counter = c.counter;
    startShop();
    // Set after startShop(), whose first frame loads the stored balance into the wallet and would
    // overwrite a value given earlier.
    wallet().pox = c.balance;
    place("Shopper", counterPos(counter));
    frame();
    ASSERT_TRUE(active(counter + "Button"));
    // Taken before the press because the path leads through the counter, which a purchase removes.
    // The reference turns false when the barrier itself is destroyed.
    const engine::Ref<engine::SceneObject> barrier(&object(counter + "/" + counter + "Barrier"));

    const double pressed = gameTime();
    press(counter);
    frame();
    EXPECT_EQ(wallet().pox, c.balanceAfter);
    std::array<std::int32_t, 4> expectedFlags{};
    if (c.flag >= 0) expectedFlags[c.flag] = 1;
    EXPECT_EQ(flags(), expectedFlags);

    if (c.flag >= 0) {
        EXPECT_EQ(adShows(), (std::array<int, 5>{0, 0, 0, 1, 0})) << "one unskippable video, nothing else";
        EXPECT_EQ(purchasePlays(), 1);
        EXPECT_EQ(find(counter), nullptr) << "the counter stays after the purchase";
        EXPECT_FALSE(barrier) << "what the counter holds back stays";
        EXPECT_FALSE(active(counter + "Button"));
        EXPECT_FALSE(active("NoMoneyPanel"));
        // The wallet writes its fields as frames run, so the purchase needs further frames to
        // reach the store. Flag index 3, for example, is looked up as ind4.
        frames(2);
        const auto stored = storedInts();
        EXPECT_EQ(stored.at("ind" + std::to_string(c.flag + 1)), 1);
        EXPECT_EQ(stored.at("Int"), c.balanceAfter);
    } else {
        EXPECT_TRUE(active("NoMoneyPanel"));
        // Stops one frame short of a second, where the notice must still be up; the single frame
        // that follows completes the second and must hide it. Together they fix the delay to
        // within a frame.
        runUntil(pressed, 1.0 - kFrame);
        EXPECT_TRUE(active("NoMoneyPanel")) << "hidden before 1 s";
        frame();
        EXPECT_FALSE(active("NoMoneyPanel")) << "still shown 1 s after the press";
        EXPECT_EQ(wallet().pox, c.balance);
        EXPECT_EQ(flags(), expectedFlags);
        EXPECT_EQ(adShows(), (std::array<int, 5>{}));
        EXPECT_EQ(purchasePlays(), 0);
        EXPECT_NE(find(counter), nullptr);
        EXPECT_TRUE(barrier);
        EXPECT_TRUE(active(counter + "Button")) << "a refusal hid the buy button";
    }
}

INSTANTIATE_TEST_SUITE_P(Counters, Purchase, ::testing::ValuesIn(kPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

// The presses come at 0 and 0.5 s and start a routine each, ending at 1.0 and 1.5 s. The panel is
// shared, so the earlier routine hides it although the later notice has run for just half a
// second.
TEST_F(BuyCounterTest, TwoRefusedPressesRunTwoNoticesAndTheFirstHidesThePanel) {
    startShop();
    wallet().pox = 4999;
    const std::size_t before = routines();
    const double first = gameTime();
    press("buyMoto");
    runUntil(first, 0.5);
    const double second = gameTime();
    press("buyMoto");
    EXPECT_EQ(routines(), before + 2);

    runUntil(first, 1.0 - kFrame);
    EXPECT_TRUE(active("NoMoneyPanel"));
    frame();
    EXPECT_FALSE(active("NoMoneyPanel")) << "the second press put the hiding off";
    EXPECT_EQ(routines(), before + 1);
    // The second routine runs out at 1.5 s with the panel already hidden, so its end can be seen
    // only in the routine count falling back to its start.
    runUntil(second, 1.0);
    EXPECT_FALSE(active("NoMoneyPanel"));
    EXPECT_EQ(routines(), before);
    EXPECT_EQ(wallet().pox, 4999);
    EXPECT_EQ(wallet().ind1, 0);
}

TEST_F(BuyCounterTest, AFlagHoldingTwoStaysForSaleAndBuyingSetsItToOne) {
    seedStore({{"ind1", 2}, {"Int", 5000}});
    startShop();
    // Gives the counter time to remove itself, as it would if any value but 0 meant bought.
    frames(10);
    ASSERT_NE(find("buyMoto"), nullptr) << "a flag holding 2 counts as bought";
    EXPECT_EQ(wallet().ind1, 2);
    press("buyMoto");
    frame();
    EXPECT_EQ(find("buyMoto"), nullptr);
    EXPECT_EQ(wallet().ind1, 1);
    EXPECT_EQ(wallet().pox, 0);
}

TEST_F(BuyCounterTest, OnlyThePlayerTagShowsTheButtonAndItsExitHidesIt) {
    startShop();
    EXPECT_FALSE(active("buyMotoButton")) << "the start hook leaves the button shown";
    EXPECT_FALSE(active("NoMoneyPanel"));

    place("Collector", counterPos("buyMoto"));
    frames(3);
    EXPECT_FALSE(active("buyMotoButton")) << "the money collector showed the button";

    // The Shopper arrives while the Collector still stands in the box, and the Collector leaves
    // while the Shopper stays. The button must follow the Shopper's entry and exit alone, whatever
    // overlaps them.
    place("Shopper", counterPos("buyMoto"));
    frame();
    EXPECT_TRUE(active("buyMotoButton"));
    EXPECT_FALSE(active("buyRetro1Button"));

    place("Collector", {0, 0, -100});
    frames(3);
    EXPECT_TRUE(active("buyMotoButton")) << "the collector leaving hid the button";

    place("Shopper", {0, 0, 100});
    frame();
    EXPECT_FALSE(active("buyMotoButton"));
}

// At 0.3 s the refusal's routine is still waiting for its 1 s mark. The purchase destroys the
// counter and the routine ends with it, so that routine can no longer hide the panel; the purchase
// has to.
TEST_F(BuyCounterTest, APurchaseRightAfterARefusalEndsTheNoticeAndHidesThePanel) {
    startShop();
    wallet().pox = 4999;
    const std::size_t before = routines();
    press("buyMoto");
    ASSERT_TRUE(active("NoMoneyPanel"));
    const double refused = gameTime();
    runUntil(refused, 0.3);

    wallet().pox = 5000;
    press("buyMoto");
    frame();
    EXPECT_EQ(find("buyMoto"), nullptr);
    EXPECT_EQ(wallet().ind1, 1);
    EXPECT_EQ(routines(), before) << "the pending notice outlived its counter";
    EXPECT_FALSE(active("NoMoneyPanel")) << "\"not enough money\" stayed up after the purchase";
    runUntil(refused, 2.0);
    EXPECT_FALSE(active("NoMoneyPanel"));
}

}  // namespace
}  // namespace game::testing
