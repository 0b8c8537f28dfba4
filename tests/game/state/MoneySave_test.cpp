// The wallet in a real level: what it loads, what it stores every frame, and when it pays.

#include "game/state/MoneySave.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

// The 42 keys and the field each belongs to, written out independently of the wallet's own rule.
struct KeyField {
    std::string key;
    // Set for the five keys with a field of their own. When null, the key belongs to sum[slot]
    // instead; slot stays -1 for the scalar keys and must not be used as an index then.
    std::int32_t MoneySave::*scalar = nullptr;
    int slot = -1;
};

// Six keys are listed and 36 are generated, which makes the 42. "aaa" without a number is slot 0
// and "aaa1" to "aaa36" are slots 1 to 36, so sum needs at least 37 elements.
std::vector<KeyField> walletKeys() {
    std::vector<KeyField> keys = {{"Int", &MoneySave::pox},   {"ind1", &MoneySave::ind1},
                                  {"ind2", &MoneySave::ind2}, {"ind3", &MoneySave::ind3},
                                  {"ind4", &MoneySave::ind4}, {"aaa", nullptr, 0}};
    for (int n = 1; n <= 36; ++n) keys.push_back({"aaa" + std::to_string(n), nullptr, n});
    return keys;
}

std::int32_t fieldOf(MoneySave& w, const KeyField& k) {
    return k.scalar ? w.*k.scalar : w.sum[k.slot];
}
// The same choice as fieldOf, but returning a reference, so a test can write to the field a key
// stands for.
std::int32_t& fieldRef(MoneySave& w, const KeyField& k) {
    return k.scalar ? w.*k.scalar : w.sum[k.slot];
}

// A store to start from and the balance text it must give. Keys left out of "stored" are expected
// to load as 0. PrintTo makes gtest print the case's name instead of its raw bytes.
struct StartCase {
    const char* name;
    std::map<std::string, std::int32_t> stored;
    const char* text;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

const StartCase kStartCases[] = {
    {"EmptyStore", {}, "0"},
    {"BalanceAndCollectedPickup", {{"aaa5", 1}, {"Int", 3000}}, "3,000"},
    // A flag counts only as 1; any other value is kept as it is, not normalised.
    {"FlagsHoldingTwo", {{"ind3", 2}, {"aaa", 2}, {"aaa17", 2}}, "0"},
    {"BelowOneThousand", {{"Int", 999}}, "999"},
    {"SeveralGroups", {{"Int", 1234567}, {"aaa36", 1}, {"ind4", 1}}, "1,234,567"},
};

class WalletStart : public GameFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WalletStart, LoadsEveryKeyShowsTheBalanceAndStoresAllBack) {
    const StartCase& c = GetParam();
    seedStore(c.stored);
    start();
    frames(1);

    // The value a key must have both in the wallet and on disk. For BalanceAndCollectedPickup that
    // is 3000 for "Int", 1 for "aaa5" and 0 for the other forty.
    auto expected = [&](const std::string& key) {
        auto it = c.stored.find(key);
        return it == c.stored.end() ? 0 : it->second;
    };
    MoneySave& w = wallet();
    for (const KeyField& k : walletKeys()) EXPECT_EQ(fieldOf(w, k), expected(k.key)) << "field of " << k.key;
    EXPECT_EQ(object("MoneyText").getComponent<engine::Text>()->text, c.text);

    // The first frame's flush already put every key on disk; later frames keep the values as they are.
    for (int round = 0; round < 2; ++round) {
        const auto disk = storedInts();
        // The exact count also catches a key written beyond the known ones, which the loop below
        // would not notice.
        EXPECT_EQ(disk.size(), 42u);
        for (const KeyField& k : walletKeys()) {
            auto it = disk.find(k.key);
            ASSERT_NE(it, disk.end()) << k.key << " was not written after frame " << engine().frameCount();
            EXPECT_EQ(it->second, expected(k.key)) << k.key;
        }
        // After the first round this lets three more frames store the wallet, so the second round
        // would show a value that drifts with repeated saving.
        frames(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, WalletStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

class WalletTest : public GameFixture {};

TEST_F(WalletTest, EveryFieldIsStoredUnderItsOwnKeyInTheNextFrame) {
    start();
    // One frame first, so the wallet has done its loading before the test writes to its fields.
    frames(1);
    // Distinct values expose any key given to the wrong field.
    const auto keys = walletKeys();
    // The values run from 100 for "Int" to 141 for "aaa36". Two swapped keys would each show the
    // other's number, and "Int" coming first is why the text below reads 100.
    for (std::size_t i = 0; i < keys.size(); ++i)
        fieldRef(wallet(), keys[i]) = 100 + static_cast<std::int32_t>(i);
    frames(1);
    const auto disk = storedInts();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto it = disk.find(keys[i].key);
        ASSERT_NE(it, disk.end()) << keys[i].key;
        EXPECT_EQ(it->second, 100 + static_cast<std::int32_t>(i)) << keys[i].key;
    }
    EXPECT_EQ(object("MoneyText").getComponent<engine::Text>()->text, "100");
}

// The calls are about 0.3 s apart, so the payments are due near 0.6 s and 0.9 s after the first.
// Each is bracketed by a check 0.05 s before and after its due time, leaving room for whole
// frames.
TEST_F(WalletTest, TwoRewardsPayTwiceEachAfterItsOwnDelay) {
    start();
    frames(1);
    const double first = gameTime();
    wallet().Reward();
    runUntil(first, 0.3);
    const double second = gameTime();
    wallet().Reward();

    runUntil(first, 0.55);
    EXPECT_EQ(wallet().pox, 0) << "paid before 0.6 s";
    runUntil(first, 0.65);
    EXPECT_EQ(wallet().pox, 1000);
    EXPECT_EQ(coin().playCount, 1);
    runUntil(second, 0.55);
    EXPECT_EQ(wallet().pox, 1000) << "the second reward was merged into the first or paid early";
    runUntil(second, 0.65);
    EXPECT_EQ(wallet().pox, 2000);
    EXPECT_EQ(coin().playCount, 2);
    // Well past both delays, so a routine that paid again would raise the balance above 2000.
    run(1);
    EXPECT_EQ(wallet().pox, 2000);
    EXPECT_EQ(storedInts().at("Int"), 2000);
    EXPECT_EQ(object("MoneyText").getComponent<engine::Text>()->text, "2,000");
}

TEST_F(WalletTest, RewardWaitsForGameTimeWhilePaused) {
    start();
    frames(1);
    engine().time().setTimeScale(0);
    wallet().Reward();
    // Far longer than the 0.6 s delay, so a delay measured in anything but game time would have
    // paid by now.
    run(2);
    EXPECT_EQ(wallet().pox, 0) << "paid while the time scale was 0";

    engine().time().setTimeScale(1);
    const double resumed = gameTime();
    // Counted from the moment of resuming: the whole delay is still ahead, as none of the paused
    // stretch counts towards it.
    runUntil(resumed, 0.55);
    EXPECT_EQ(wallet().pox, 0);
    runUntil(resumed, 0.65);
    EXPECT_EQ(wallet().pox, 1000);
    run(1);
    EXPECT_EQ(wallet().pox, 1000) << "paid more than once";
    EXPECT_EQ(coin().playCount, 1);
}

TEST_F(WalletTest, EachNoRewardNoticeHidesOneSecondAfterItsOwnCall) {
    start();
    frames(1);
    engine::SceneObject& panel = object("NoRewardPanel");
    EXPECT_FALSE(panel.activeSelf()) << "the start hook hides the panel";

    const double first = gameTime();
    wallet().RewardUnsucces();
    EXPECT_TRUE(panel.activeSelf());
    runUntil(first, 0.5);
    const double second = gameTime();
    wallet().RewardUnsucces();

    runUntil(first, 0.95);
    EXPECT_TRUE(panel.activeSelf()) << "hidden early";
    // The first call hides the panel at 1 s although the second notice is only about 0.55 s old. A
    // shared, restarted timer would keep it visible until about 1.5 s.
    runUntil(first, 1.05);
    EXPECT_FALSE(panel.activeSelf()) << "the first call's routine was cancelled or restarted by the second";

    // Shown again by other means: the second call's own routine still hides it on time.
    runUntil(second, 0.8);
    panel.setActive(true);
    runUntil(second, 0.95);
    EXPECT_TRUE(panel.activeSelf());
    runUntil(second, 1.05);
    EXPECT_FALSE(panel.activeSelf()) << "the second call started no routine of its own";
}

TEST_F(WalletTest, RewardWithNoWalletLoadedIsDropped) {
    seedStore({{"Int", 2000}});
    start("ToMenu");
    frames(1);
    adService().RewardCode();
    adService().AdReward();  // nothing to show: the notice would go to a wallet that is not there
    // Longer than the reward delay, so anything the two calls had started would have run out
    // before a wallet exists.
    run(1);
    loadScene("ToHome1");
    run(1);
    // The balance is as seeded: a reward asked for without a wallet is not kept for the next one
    // to be loaded.
    EXPECT_EQ(wallet().pox, 2000);
    EXPECT_FALSE(object("NoRewardPanel").activeSelf());
}

// Before its start hooks run, a wallet's fields are still zeros. Storing on the way out must
// therefore depend on having loaded, or leaving a level this early would wipe the player's balance
// and pickups.
TEST_F(WalletTest, AWalletThatGoesBeforeItLoadedWritesNothing) {
    seedStore({{"Int", 5000}, {"aaa1", 1}});
    start();  // the level is built and awake; its start hooks have not run
    ASSERT_TRUE(host_.restart("ToHome1"));
    // Read before the new level's first frame, so no later wallet has had a chance to write the
    // store.
    EXPECT_EQ(storedInts().at("Int"), 5000) << "the unloaded wallet's zeros replaced the balance";
    frames(1);
    EXPECT_EQ(wallet().pox, 5000);
    EXPECT_EQ(wallet().sum[1], 1);
}

// How the wallet goes right after a payment: its scene is replaced, or the game quits.
enum class Leave { SceneLoad, Quit };

// Names both suites' instances; gtest accepts only letters, digits and underscores here.
std::string leaveName(const ::testing::TestParamInfo<Leave>& info) {
    return info.param == Leave::SceneLoad ? "BeforeALoad" : "BeforeQuitting";
}

class WalletLastFrame : public GameFixture, public ::testing::WithParamInterface<Leave> {};

TEST_P(WalletLastFrame, ARewardPaidInTheLastFrameIsThereAfterARestart) {
    seedStore({{"Int", 2000}});
    start();
    frames(1);
    wallet().Reward();
    // The delayed payment lands after the frame's updates, so after that frame's store.
    for (int guard = 0; wallet().pox == 2000; ++guard) {
        ASSERT_LT(guard, 100) << "the reward was never paid";
        frames(1);
    }
    ASSERT_EQ(wallet().pox, 3000);
    // The situation under test: 3000 in the wallet, 2000 still on disk. Only a store made as the
    // wallet goes can save the difference.
    ASSERT_EQ(storedInts().at("Int"), 2000) << "stored in its own frame: this run shows nothing";

    if (GetParam() == Leave::SceneLoad) {
        engine().scenes().load("City");
        frames(1);
        ASSERT_EQ(engine().scenes().activeSceneName(), "City");
        EXPECT_EQ(wallet().pox, 3000) << "the town's wallet loaded the balance without the payment";
    }
    ASSERT_TRUE(host_.restart("ToHome1"));
    // Read before the restarted level runs a frame, so the payment must have been stored before or
    // during the shutdown.
    EXPECT_EQ(storedInts().at("Int"), 3000);
    frames(1);
    EXPECT_EQ(wallet().pox, 3000);
    EXPECT_EQ(object("MoneyText").getComponent<engine::Text>()->text, "3,000");
}

INSTANTIATE_TEST_SUITE_P(Leaves, WalletLastFrame, ::testing::Values(Leave::SceneLoad, Leave::Quit),
                         leaveName);

class WalletGoesWithRewardsPending : public GameFixture, public ::testing::WithParamInterface<Leave> {};

// About 0.4 s after the first request neither reward is due: the first has some 0.2 s left, the
// second 0.5 s. Leaving must settle both at once, 2000 + 2 * 1000 = 4000, and end their routines
// so that nothing is paid later.
TEST_P(WalletGoesWithRewardsPending, TheyArePaidIntoTheStoreOnceAndAreThereAfterARestart) {
    seedStore({{"Int", 2000}});
    start();
    frames(1);
    wallet().Reward();
    run(0.3);
    wallet().Reward();
    run(0.1);
    ASSERT_EQ(wallet().pox, 2000) << "paid before the delay ran out";

    if (GetParam() == Leave::SceneLoad) {
        loadScene("City");
        EXPECT_EQ(wallet().pox, 4000) << "the town's wallet loaded the balance without the pending rewards";
        EXPECT_EQ(storedInts().at("Int"), 4000);
        // Outlasts both remaining delays, so a routine that survived the scene change would pay
        // into this wallet now.
        run(1);
        EXPECT_EQ(wallet().pox, 4000)
            << "a reward of the home was paid a second time, into the town's wallet";
        EXPECT_EQ(coin().playCount, 0) << "the town's coin sounded for the home's reward";
    }
    ASSERT_TRUE(host_.restart("ToHome1"));
    EXPECT_EQ(storedInts().at("Int"), 4000);
    frames(1);
    EXPECT_EQ(wallet().pox, 4000);
    // The same wait after the restart: rewards already settled must not come due again.
    run(1);
    EXPECT_EQ(wallet().pox, 4000);
}

INSTANTIATE_TEST_SUITE_P(Leaves, WalletGoesWithRewardsPending,
                         ::testing::Values(Leave::SceneLoad, Leave::Quit), leaveName);

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// One sum and its clamped result. In OneOverTheTop, kMax - 999 + 1000 would be kMax + 1, so kMax
// is expected; in DownToTheBottom, kMin + 10 - 1000 would land 990 below kMin, so kMin is.
struct Addition {
    const char* name;
    std::int32_t balance;
    std::int32_t amount;
    std::int32_t expected;
    friend void PrintTo(const Addition& c, std::ostream* os) { *os << c.name; }
};

// Additions at and near both ends of a 32-bit balance: held at the end, never wrapped.
const Addition kAdditions[] = {
    {"WellBelowTheTop", kMax - 5000, 1000, kMax - 4000},
    {"UpToTheTopExactly", kMax - 1000, 1000, kMax},
    {"OneOverTheTop", kMax - 999, 1000, kMax},
    {"OneBelowTheTop", kMax - 1, 1000, kMax},
    {"AtTheTop", kMax, 1000, kMax},
    {"LargestAmountAtTheTop", kMax, kMax, kMax},
    {"NegativeBalanceGainsNormally", -500, 1000, 500},
    {"DownToTheBottom", kMin + 10, -1000, kMin},
    {"AtTheBottom", kMin, -1, kMin},
};

// Checks the static rule by itself, without a level; the suite below checks that both roads into
// the wallet go through it.
TEST(WalletAdditionRule, HoldsAtTheEndsOfA32BitBalance) {
    for (const Addition& a : kAdditions)
        EXPECT_EQ(MoneySave::added(a.balance, a.amount), a.expected) << a.name;
}

// The roads money comes into the wallet by in a level, each paying 1000.
enum class Road { Reward, Pickup };

class WalletNearTheTop : public GameFixture,
                         public ::testing::WithParamInterface<std::tuple<Addition, Road>> {};

// Only the balance and the expected result come from the case. Each road pays its own fixed 1000,
// so the cases must be ones whose amount is 1000.
TEST_P(WalletNearTheTop, APaymentIsHeldAtTheTopAndStoredSo) {
    const auto& [a, road] = GetParam();
    seedStore({{"Int", a.balance}});
    start();
    frames(1);
    if (road == Road::Reward) {
        const double asked = gameTime();
        wallet().Reward();
        runUntil(asked, 0.7);
    } else {
        // The home's pickup `money`, touched by the player's "Target" collider.
        object("Player").transform().setPosition(object("money").transform().position());
        frames(3);
        // sum[0] is the flag stored under "aaa". Without this check, a missed pickup would pass
        // the AtTheTop case, where the balance stays the same either way.
        ASSERT_EQ(wallet().sum[0], 1) << "the pickup was not touched";
    }
    // A payment can land after its frame's store, so one more frame is needed before the disk is
    // compared.
    frames(1);
    EXPECT_EQ(wallet().pox, a.expected);
    EXPECT_EQ(storedInts().at("Int"), a.expected);
    // A sum that wrapped past the top would be negative and show a leading minus sign.
    EXPECT_NE(object("MoneyText").getComponent<engine::Text>()->text.front(), '-');
}

// Keeps the cases a real payment can produce near the top: an amount of 1000 on a positive
// balance. Five of the nine remain, and with two roads each they make ten tests.
std::vector<Addition> thousandsNearTheTop() {
    std::vector<Addition> out;
    for (const Addition& a : kAdditions) {
        if (a.amount == 1000 && a.balance > 0) out.push_back(a);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Roads, WalletNearTheTop,
                         ::testing::Combine(::testing::ValuesIn(thousandsNearTheTop()),
                                            ::testing::Values(Road::Reward, Road::Pickup)),
                         [](const auto& info) {
                             // The road is part of the name because every addition occurs twice
                             // and gtest needs distinct names, such as AtTheTopByReward and
                             // AtTheTopByPickup.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Road::Reward ? "ByReward" : "ByPickup");
                         });

}  // namespace
}  // namespace game::testing
