/*
 * Checks how simulated ads become available, are shown and closed, and are counted, by driving ad
 * objects as a game would and reading the outcome through `ads`. An ad asks its network for a
 * load; an availability rule or the hand-driven clock then decides when that load completes. The
 * base fixture starts on the scripted config, and the timed-fill tests swap in the play config
 * with make(). Time moves only through clock.advance(), while frame() syncs the platform and then
 * runs the queued main-thread callbacks, so a test calls it before checking anything that waits
 * for a frame.
 */
#include "sdk/ads/AdsControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/FirstNetworkBackend.h"
#include "sdk/ads/InterstitialAd.h"
#include "tests/sdk/ads/AdsFixture.h"

using namespace std::chrono_literals;

namespace sdk::test {
namespace {

// ---- rules, for every first-network kind ----

class AdsRules : public AdsFixture, public ::testing::WithParamInterface<AdKind> {};

// The single load() below serves the whole test: each later change of state must come from a rule
// acting on that one request, without the game asking again.
TEST_P(AdsRules, RuleHoldsFromItsLineOn) {
    const AdKind kind = GetParam();
    AnyAd ad(*platform, kind);
    ad.load(request());
    EXPECT_FALSE(ad.loaded()) << "a scripted run starts with nothing available";

    // No frame() runs between the rule and the check. For a banner, whose loaded() is
    // isDisplayed(), setting the rule must therefore be enough to bring it on screen.
    ads->setAvailability(kind, Availability::Available);
    EXPECT_TRUE(ad.loaded()) << "the pending load completes when the rule is set";

    ads->setAvailability(kind, Availability::None);
    EXPECT_FALSE(ad.loaded()) << "a loaded ad is dropped";
    clock.advance(1h);
    frame();
    EXPECT_FALSE(ad.loaded()) << "and no load completes while the rule holds";

    ads->setAvailability(kind, Availability::Available);
    EXPECT_TRUE(ad.loaded()) << "the dropped ad was still waiting for fill";
}

TEST_P(AdsRules, LoadUnderLoadedRuleCompletesAtOnce) {
    ads->setAvailability(GetParam(), Availability::Available);
    AnyAd ad(*platform, GetParam());
    ad.load(request());
    EXPECT_TRUE(ad.loaded());
}

TEST_P(AdsRules, RuleOfAnotherKindChangesNothing) {
    const AdKind kind = GetParam();
    AnyAd ad(*platform, kind);
    ad.load(request());
    // The cast from int relies on the kinds being numbered from 0 without gaps. The loop also
    // covers the placements of the second network.
    for (int i = 0; i < kAdKindCount; ++i) {
        if (static_cast<AdKind>(i) != kind)
            ads->setAvailability(static_cast<AdKind>(i), Availability::Available);
    }
    EXPECT_FALSE(ad.loaded());
}

// Only the three kinds AnyAd can build belong here. It treats anything but an interstitial or a
// banner as the rewarded video, so a placement kind would set rules for one ad and check another.
INSTANTIATE_TEST_SUITE_P(FirstNetwork, AdsRules,
                         ::testing::Values(AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner), kindName);

// ---- timed fill of play ----

class AdsFill : public AdsFixture {
  protected:
    // The base constructor has already built a scripted platform; make() destroys it and points
    // `ads` at the new one.
    AdsFill() { make(AdsConfig::play()); }
};

TEST_F(AdsFill, LoadsCompleteAfterTheDelay) {
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    interstitial.load(request());
    // Checking at 999 ms and again at 1000 ms pins the delay to exactly one second; a shorter or a
    // longer one fails.
    clock.advance(999ms);
    EXPECT_FALSE(interstitial.isLoaded());
    clock.advance(1ms);
    EXPECT_TRUE(interstitial.isLoaded());
}

TEST_F(AdsFill, BannerDisplaysAtTheFirstFrameAfterItsLoad) {
    BannerView banner(platform->firstNetwork(), "banner", kBannerSize, AdPosition::Top);
    banner.load(request());
    // The load is due after this second, but a banner has no show() call of its own: it goes on
    // screen, and is counted, in the sync of the next frame.
    clock.advance(1s);
    EXPECT_EQ(ads->showCount(AdKind::Banner), 0) << "read-backs stand as of the last frame";
    frame();
    EXPECT_TRUE(banner.isDisplayed());
    EXPECT_EQ(ads->showCount(AdKind::Banner), 1);
}

TEST_F(AdsFill, PlacementsAreReadyADelayAfterInitialisationAndAfterEachClose) {
    OrvaneAds& orvane = platform->orvane();
    // Placements are never loaded explicitly. Initialising starts their first delay, and closing a
    // shown one starts the next.
    orvane.initialize("game");
    clock.advance(999ms);
    EXPECT_FALSE(orvane.isReady());
    clock.advance(1ms);
    ASSERT_TRUE(orvane.isReady());
    EXPECT_TRUE(orvane.isReady(OrvaneAds::kRewardedVideo));

    orvane.show();
    ASSERT_TRUE(ads->close());
    clock.advance(999ms);
    EXPECT_FALSE(orvane.isReady());
    clock.advance(1ms);
    EXPECT_TRUE(orvane.isReady());
}

TEST_F(AdsFill, RulesOverrideTheFill) {
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    interstitial.load(request());
    ads->setAvailability(AdKind::Interstitial, Availability::None);
    // Ten times the fill delay, so the rule and not the clock is what holds the load back.
    clock.advance(10s);
    EXPECT_FALSE(interstitial.isLoaded()) << "none holds back a load that was due";

    // The request dates from 0 s and the rule changes at 10 s, so the ad is ready at 11 s. Time
    // spent under the earlier rule does not count.
    ads->setAvailability(AdKind::Interstitial, Availability::Fill);
    clock.advance(999ms);
    EXPECT_FALSE(interstitial.isLoaded()) << "back to the fill: the delay starts at the rule";
    clock.advance(1ms);
    EXPECT_TRUE(interstitial.isLoaded());

    // The clock does not move after this load, so only the rule can complete it.
    InterstitialAd second(platform->firstNetwork(), "unit");
    second.load(request());
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    EXPECT_TRUE(second.isLoaded()) << "loaded completes a load that waits for the fill";
}

class AdsFillRate : public AdsFixture {
  public:
    // Whether each of 32 successive loads got an ad.
    std::vector<bool> fillsWithSeed(std::uint32_t seed, double rate) {
        auto config = AdsConfig::play(seed);
        config.fillRate = rate;
        // A new platform for each call restarts the sequence from the seed, which is what makes
        // two calls comparable. The clock is not reset, so results must not depend on absolute
        // time.
        make(config);
        std::vector<bool> filled;
        for (int i = 0; i < 32; ++i) {
            InterstitialAd interstitial(platform->firstNetwork(), "unit");
            interstitial.load(request());
            // The full fill delay: an ad still not loaded after it got no fill, rather than being
            // still on its way.
            clock.advance(1s);
            filled.push_back(interstitial.isLoaded());
        }
        return filled;
    }
};

TEST_F(AdsFillRate, SameSeedSameFills) {
    const auto first = fillsWithSeed(7, 0.5);
    EXPECT_EQ(first, fillsWithSeed(7, 0.5));
    // Both outcomes must occur, or the comparison above would also pass for a platform that
    // ignores the rate and always gives the same answer.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(AdsFillRate, NoFillMeansNeverLoaded) {
    const auto filled = fillsWithSeed(1, 0.0);
    EXPECT_EQ(std::count(filled.begin(), filled.end(), true), 0);
}

TEST(AdsConfigCheck, BadSettingsAreRefused) {
    engine::Log log;
    log.setEcho(false);
    // Drops its tasks, as neither constructor call below should get far enough to need them.
    auto post = [](std::function<void()>) {};
    AdsConfig badRate;
    // The rate is a share of loads, so it has to lie between 0 and 1.
    badRate.fillRate = 1.5;
    EXPECT_THROW(AdsPlatform(log, post, badRate), std::invalid_argument);
    EXPECT_THROW(AdsPlatform(log, nullptr), std::invalid_argument);
}

// ---- what was asked and what was shown ----

TEST_F(AdsFixture, RequestsAreRecordedWithTheirTestDevicesInOrder) {
    setAll(Availability::Available);
    InterstitialAd interstitial(platform->firstNetwork(), "inter-id");
    interstitial.load(request());
    platform->rewardBasedVideo().load(request(), "reward-id");
    BannerView banner(platform->firstNetwork(), "banner-id", kBannerSize, AdPosition::Top);
    // A request of its own, unlike the shared one, shows that each record keeps its own devices.
    // The empty id must be kept as an entry too.
    banner.load(AdRequest::Builder().addTestDevice("SIMULATOR").addTestDevice("").build());

    const auto requests = ads->requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<std::string> shared{"SIMULATOR", std::string(1, '\x10')};
    EXPECT_EQ(requests[0].kind, AdKind::Interstitial);
    EXPECT_EQ(requests[0].adUnitId, "inter-id");
    EXPECT_EQ(requests[0].testDevices, shared);
    EXPECT_EQ(requests[1].kind, AdKind::Rewarded);
    EXPECT_EQ(requests[1].adUnitId, "reward-id");
    EXPECT_EQ(requests[1].testDevices, shared);
    EXPECT_EQ(requests[2].adUnitId, "banner-id");
    EXPECT_EQ(requests[2].testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
}

TEST_F(AdsFixture, OnlyTheLatestRequestsAreKept) {
    // Every level asks for an interstitial as it starts: a long game must not keep a growing record.
    InterstitialAd interstitial(platform->firstNetwork(), "inter-id");
    // With the rewarded request added, 11 more than the limit are made, so the 11 oldest must drop
    // out and the newest must be last.
    const std::size_t loads = sdk::FirstNetworkBackend::kRecentRequests + 10;
    for (std::size_t i = 0; i < loads; ++i) {
        interstitial.load(request());
        if (i == loads - 1) platform->rewardBasedVideo().load(request(), "reward-id");
    }
    const auto requests = ads->requests();
    ASSERT_EQ(requests.size(), sdk::FirstNetworkBackend::kRecentRequests);
    EXPECT_EQ(requests.back().adUnitId, "reward-id");
    EXPECT_EQ(requests.front().adUnitId, "inter-id");
}

TEST_F(AdsFixture, ShowCountsTextListsEveryKind) {
    EXPECT_EQ(ads->showCountsText(),
              "ads = interstitial 0, rewarded 0, default 0, rewardedVideo 0, banner 0");

    setAll(Availability::Available);
    platform->orvane().initialize("game");
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    for (int i = 0; i < 2; ++i) {
        interstitial.load(request());
        interstitial.show();
        ads->close();
    }
    platform->rewardBasedVideo().load(request(), "unit");
    platform->rewardBasedVideo().show();
    ads->close();
    // No load between the shows: under the Available rule a placement is ready again once closed.
    // The default placement is never shown, so its count must stay 0 beside the 3.
    for (int i = 0; i < 3; ++i) {
        platform->orvane().show(OrvaneAds::kRewardedVideo);
        ads->close();
    }
    BannerView banner(platform->firstNetwork(), "banner", kBannerSize, AdPosition::Top);
    banner.load(request());
    frame();
    EXPECT_EQ(ads->showCountsText(),
              "ads = interstitial 2, rewarded 1, default 0, rewardedVideo 3, banner 1");
}

TEST_F(AdsFixture, ShowingReportsTheLatestAdAndWhetherAPersonMayCloseIt) {
    setAll(Availability::Available);
    platform->orvane().initialize("game");
    InterstitialAd interstitial(platform->firstNetwork(), "inter-id");
    interstitial.load(request());
    interstitial.show();
    ASSERT_TRUE(ads->showing());
    EXPECT_EQ(ads->showing()->kind, AdKind::Interstitial);
    EXPECT_EQ(ads->showing()->name, "inter-id");
    EXPECT_TRUE(ads->showing()->closable);

    // Shown while the interstitial is still open, so the two stack: showing() reports the top one
    // and close() removes that one first.
    platform->orvane().show(OrvaneAds::kRewardedVideo);
    EXPECT_EQ(ads->showing()->kind, AdKind::RewardedVideoPlacement);
    EXPECT_FALSE(ads->showing()->closable) << "this placement cannot be skipped";
    // The length comes from a default config while the fixture runs on scripted(), so this step
    // needs the scripted length to be no longer than the default.
    clock.advance(AdsConfig{}.unskippableLength);
    EXPECT_TRUE(ads->showing()->closable);

    ASSERT_TRUE(ads->close());
    EXPECT_EQ(ads->showing()->kind, AdKind::Interstitial) << "the ad below is on screen again";
    ASSERT_TRUE(ads->close());
    EXPECT_FALSE(ads->showing());
    EXPECT_FALSE(ads->close()) << "nothing left to close";
}

// Loads, shows and queries from several threads while the main thread closes and syncs: nothing
// deadlocks, and every show is counted once.
TEST_F(AdsFixture, OperationsFromManyThreadsStayConsistent) {
    setAll(Availability::Available);
    std::atomic<int> shows{0};
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            InterstitialAd interstitial(platform->firstNetwork(), "unit");
            interstitial.addClosedHandler([&](const AdEventArgs&) { interstitial.load(request()); });
            interstitial.load(request());
            for (int i = 0; i < 200; ++i) {
                // Each thread owns its ad and no rule changes meanwhile, so nothing can take the
                // ad between this check and the show. That is why `shows` can be compared exactly
                // with the platform's count.
                if (interstitial.isLoaded()) {
                    interstitial.show();
                    ++shows;
                }
                (void)ads->showCountsText();
                std::this_thread::yield();
            }
            --running;
        });
    }
    // Closing has to go on while the threads work, so the main thread waits on this counter and
    // joins only afterwards.
    while (running > 0) {
        ads->close();
        ads->sync();
    }
    for (auto& thread : threads) thread.join();
    while (ads->close()) {
    }
    ads->sync();
    EXPECT_EQ(ads->showCount(AdKind::Interstitial), shows.load());
    // Without a single show the equality above would hold as 0 = 0 and prove nothing.
    EXPECT_GT(shows.load(), 0);
}

// The second network from several threads while the main thread changes the rules, closes and
// syncs: every show of the placement with a callback gets exactly one result, on the main thread.
TEST_F(AdsFixture, PlacementsFromManyThreadsGetOneResultEach) {
    setAll(Availability::Available);
    platform->orvane().initialize("game");
    std::atomic<int> shows{0};
    std::atomic<int> running{3};
    // A plain int, unlike the atomics beside it: callbacks may touch it only on the main thread,
    // inside frame().
    int results = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                OrvaneAds& orvane = platform->orvane();
                if (orvane.isReady(OrvaneAds::kRewardedVideo)) {
                    // Another thread may have taken it since: a show of one not ready fails, once.
                    orvane.show(OrvaneAds::kRewardedVideo, ShowOptions{[&](ShowResult) { ++results; }});
                    ++shows;
                }
                // Passes no callback, so these shows add nothing to `results` or `shows`; they
                // only compete with the rewarded placement.
                if (orvane.isReady()) orvane.show();
                (void)ads->showing();
                std::this_thread::yield();
            }
            --running;
        });
    }
    for (int i = 0; running > 0; ++i) {
        // Varies result and rule together: i = 3 gives Skipped and None, i = 4 gives Finished and
        // Available. Only the default placement loses its availability.
        ads->setResult(i % 2 ? ShowResult::Skipped : ShowResult::Finished);
        ads->setAvailability(AdKind::DefaultPlacement, i % 3 ? Availability::Available : Availability::None);
        ads->close();
        frame();
    }
    for (auto& thread : threads) thread.join();
    while (ads->close()) {
    }
    // The last closes may have left callbacks in the queue; they must run before the comparison,
    // and while the locals they capture still exist.
    frame();
    EXPECT_EQ(results, shows.load());
    // Not compared with `shows`, which also counts the shows that failed because another thread
    // took the placement first.
    EXPECT_GT(ads->showCount(AdKind::RewardedVideoPlacement), 0);
}

}  // namespace
}  // namespace sdk::test
