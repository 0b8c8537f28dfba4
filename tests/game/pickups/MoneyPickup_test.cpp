// Money pickups touched through real trigger contacts: what one touch pays and when the pickup
// goes, what a restart finds, repeated touches, odd slot values, the rise, and tags that do nothing.

#include "game/pickups/MoneyPickup.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "tests/support/SmallSceneFixture.h"

namespace game::testing {
namespace {

// Pickups far apart; "money8" is turned on its side. The collector's sphere is large enough to
// keep touching a pickup while it rises.
const char* const kScene = R"({
  "objects": [
    { "template": "Wallet" },
    { "template": "MoneyPickup", "name": "money", "position": [-20, 0, 0],
      "components": [ { "type": "money", "obj": "Wallet" } ] },
    { "template": "MoneyPickup", "name": "money7", "position": [0, 0, 0],
      "components": [ { "type": "money7", "obj": "Wallet" } ] },
    { "template": "MoneyPickup", "name": "money36", "position": [20, 0, 0],
      "components": [ { "type": "money36", "obj": "Wallet" } ] },
    { "template": "MoneyPickup", "name": "money8", "position": [40, 0, 0], "rotation": [0, 0, 90],
      "components": [ { "type": "money8", "obj": "Wallet" } ] },
    { "name": "Collector", "tag": "Target", "position": [0, 0, 100],
      "components": [ { "type": "Rigidbody", "isKinematic": true },
                      { "type": "Collider", "shape": "sphere", "isTrigger": true, "radius": 3 } ] }
  ]
})";

// The Collector's own starting place, far enough off that its 3-unit sphere reaches no pickup.
constexpr glm::vec3 kAway{0, 0, 100};

class MoneyPickupTest : public SmallSceneFixture {
  protected:
    void SetUp() override { writeScene("Pickups", kScene); }

    // The scene runs its first frame: the wallet has loaded the store.
    void startLevel() {
        start("Pickups");
        frame();
    }
    // Puts the collector on the pickup; the next frame's physics step raises the contact.
    // Returns the game time of that frame.
    double touch(const std::string& pickup) {
        // Reads the pickup's current position, so the pickup must still exist; one that has risen
        // is met where it is now.
        place("Collector", object(pickup).transform().position());
        frame();
        return gameTime();
    }
    // The coin sound belongs to the wallet's object, so its count can still be read when the
    // pickup is gone. It starts from 0 again after a restart.
    int coinPlays() { return object("Wallet").getComponent<engine::AudioSource>()->playCount; }
};

struct SlotCase {
    const char* pickup;
    int slot;
    const char* key;
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.pickup; }
};

// The first, a middle and the last slot. Slot 0 is stored under the bare key "aaa", the other two
// under that key followed by their number.
const SlotCase kSlotCases[] = {{"money", 0, "aaa"}, {"money7", 7, "aaa7"}, {"money36", 36, "aaa36"}};

class PickupSlot : public MoneyPickupTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(PickupSlot, TargetTouchPaysOnceIntoItsSlotAndThePickupGoesATenthLater) {
    const SlotCase& c = GetParam();
    startLevel();
    const engine::Ref<engine::SceneObject> pickup(&object(c.pickup));

    const double touched = touch(c.pickup);
    // Takes the collector off the pickup before the next physics step, so the figures below come
    // from a single entry.
    place("Collector", kAway);
    EXPECT_EQ(coinPlays(), 1);
    EXPECT_EQ(wallet().pox, 1000);
    for (int slot = 0; slot < MoneySave::kSlots; ++slot)
        EXPECT_EQ(wallet().sum[slot], slot == c.slot ? 1 : 0) << "slot " << slot;

    // Ends one frame short of a tenth of a second after the touch: the pickup must still be there
    // now and be gone after the next frame.
    runUntil(touched, 0.1 - kFrame);
    EXPECT_TRUE(pickup) << "gone before 0.1 s";
    frame();
    EXPECT_FALSE(pickup) << "still there 0.1 s after the touch";

    frames(10);
    EXPECT_EQ(wallet().pox, 1000);
    EXPECT_EQ(coinPlays(), 1);
    const auto stored = storedInts();
    EXPECT_EQ(stored.at(c.key), 1);
    EXPECT_EQ(stored.at("Int"), 1000);
}

INSTANTIATE_TEST_SUITE_P(Slots, PickupSlot, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.pickup); });

TEST_F(MoneyPickupTest, AfterARestartACollectedPickupGoesRightAfterTheStartAndPaysNothing) {
    startLevel();
    touch("money7");
    place("Collector", kAway);
    // Enough frames for the delayed removal and for the wallet to store the slot, which the
    // restarted level reads back.
    frames(10);
    ASSERT_EQ(find("money7"), nullptr);

    restart("Pickups");
    // Caught between the restart and its first frame, while the collected pickup still stands in
    // the scene. The tenth of a second is counted from that first frame, after which the wallet
    // holds the stored 1.
    const engine::Ref<engine::SceneObject> pickup(&object("money7"));
    frame();
    const double first = gameTime();
    EXPECT_EQ(wallet().sum[7], 1);
    EXPECT_EQ(wallet().pox, 1000);
    runUntil(first, 0.1 - kFrame);
    EXPECT_TRUE(pickup) << "removed before 0.1 s";
    frame();
    EXPECT_FALSE(pickup) << "a collected pickup is still there 0.1 s after the first frame";

    frames(10);
    EXPECT_EQ(wallet().pox, 1000) << "a collected pickup paid again";
    EXPECT_EQ(coinPlays(), 0);
    EXPECT_NE(find("money8"), nullptr) << "an uncollected pickup went too";
}

TEST_F(MoneyPickupTest, LeavingAndEnteringAgainWithinATenthPaysTwice) {
    startLevel();
    const engine::Ref<engine::SceneObject> pickup(&object("money7"));
    const double first = touch("money7");
    place("Collector", kAway);
    // This frame lets physics register the collector as gone. Without it the contact would simply
    // continue and the second touch would not be a new entry.
    frame();
    touch("money7");
    ASSERT_LT(gameTime() - first, 0.1);
    EXPECT_EQ(wallet().pox, 2000);
    EXPECT_EQ(coinPlays(), 2);
    // The balance grows by 1000 per entry, but the slot is set to 1 rather than counted up.
    EXPECT_EQ(wallet().sum[7], 1);

    // The first touch's removal still stands: the later request does not put it off.
    runUntil(first, 0.1);
    EXPECT_FALSE(pickup);
    frames(10);
    EXPECT_EQ(wallet().pox, 2000);
    EXPECT_EQ(coinPlays(), 2);
}

TEST_F(MoneyPickupTest, ASlotHoldingTwoStaysAndIsCollectedAsOne) {
    seedStore({{"aaa7", 2}});
    startLevel();
    const engine::Ref<engine::SceneObject> pickup(&object("money7"));
    // Fifteen frames reach well past the tenth of a second after which a collected pickup would
    // have gone.
    frames(15);
    ASSERT_TRUE(pickup) << "a slot holding 2 counts as collected";
    EXPECT_EQ(wallet().sum[7], 2);

    const double touched = touch("money7");
    EXPECT_EQ(wallet().sum[7], 1);
    EXPECT_EQ(wallet().pox, 1000);
    runUntil(touched, 0.1);
    EXPECT_FALSE(pickup);
    frame();
    EXPECT_EQ(storedInts().at("aaa7"), 1);
}

// The pickup is turned 90 degrees about z, so its up axis lies level in the world. Rising along
// world y and rising along the pickup's own axis therefore lead to different places, which an
// upright pickup could not tell apart.
TEST_F(MoneyPickupTest, RisesAlongItsOwnUpAxisWhileTheTargetStays) {
    startLevel();
    engine::SceneObject& pickup = object("money8");
    const engine::Ref<engine::SceneObject> alive(&pickup);
    const glm::vec3 origin = pickup.transform().position();
    const glm::vec3 up = pickup.transform().up();
    ASSERT_LT(std::abs(up.y), 1e-4f) << "the pickup should lie on its side";

    // Where the pickup is at the end of each frame, before the frame's destroys.
    std::vector<glm::vec3> seen;
    engine().addHook(engine::FrameStage::Render, [&] {
        if (alive) seen.push_back(alive->transform().position());
    });
    touch("money8");  // the collector stays
    for (int i = 0; i < 20 && alive; ++i) frame();
    ASSERT_FALSE(alive);

    // The touch frame, then one 0.02 s step of rise in each frame until the removal.
    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const glm::vec3 moved = seen[i] - origin;
        // Splits the movement into its part along the up axis and, two lines on, what remains
        // sideways. Entry 0 is the touch frame with no rise yet, entry 1 stands at 0.26 and entry
        // 5 at 1.3, which is 13 units a second over steps of 0.02 s.
        const float along = glm::dot(moved, up);
        EXPECT_NEAR(along, 0.26f * static_cast<float>(i), 1e-4f) << "frame " << i;
        EXPECT_NEAR(glm::length(moved - along * up), 0.0f, 1e-4f) << "left its own up axis in frame " << i;
    }
    EXPECT_NEAR(glm::dot(seen.back() - origin, up), 1.3f, 1e-3f);
    EXPECT_EQ(wallet().pox, 1000) << "staying paid again";
    EXPECT_EQ(coinPlays(), 1);
}

class OtherTag : public MoneyPickupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherTag, NeitherPaysNorMovesThePickup) {
    startLevel();
    // Changed after the start and before the contact, so what counts is the tag the collector
    // carries when it touches.
    object("Collector").setTag(GetParam());
    const glm::vec3 origin = object("money7").transform().position();
    touch("money7");
    frames(15);
    ASSERT_NE(find("money7"), nullptr);
    EXPECT_EQ(object("money7").transform().position(), origin);
    EXPECT_EQ(wallet().pox, 0);
    EXPECT_EQ(wallet().sum[7], 0);
    EXPECT_EQ(coinPlays(), 0);
}

// "target" differs from the accepted tag in case and "Target " by a trailing space, so the match
// has to be exact.
INSTANTIATE_TEST_SUITE_P(Tags, OtherTag, ::testing::Values("Player", "Untagged", "target", "Target "),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest does not accept spaces in a parameter's name, so "Target
                             // " becomes "Target_".
                             for (char ch : std::string(info.param)) name += ch == ' ' ? '_' : ch;
                             return name;
                         });

}  // namespace
}  // namespace game::testing
