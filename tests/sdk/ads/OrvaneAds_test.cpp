/*
 * Tests the second network: when its placements are ready, what a close does to them, and how the
 * result of a show gets back to the game. Readiness needs a successful initialisation as well as
 * an available placement. A result travels from the close through the SDK thread into the main
 * queue, and the callback runs when the test drains that queue. For this reason the tests call
 * sync() and runAll() separately where they must see the step between, and frame() where they need
 * not.
 */
#include "sdk/ads/OrvaneAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk::test {
namespace {

class Orvane : public AdsFixture {
  protected:
    // The base constructor has already built the platform, so `ads` is valid here. With both
    // placements available from the start, readiness in these tests hangs on initialisation and
    // support until a test changes the rule.
    Orvane() {
        ads->setAvailability(AdKind::DefaultPlacement, Availability::Available);
        ads->setAvailability(AdKind::RewardedVideoPlacement, Availability::Available);
    }
    OrvaneAds& orvane() { return platform->orvane(); }
};

TEST_F(Orvane, PlacementsAreReadyOnlyOnceInitialisedOnASupportedPlatform) {
    EXPECT_FALSE(orvane().isReady()) << "not initialised yet";
    ads->setSupported(false);
    EXPECT_FALSE(orvane().isSupported());
    // Initialising while unsupported leaves the network uninitialised, and turning support on
    // later is followed by a second initialize(). Both calls are recorded, the refused one too, so
    // there are 2 and index 1 is the one that worked.
    orvane().initialize("game-1");
    EXPECT_FALSE(orvane().isInitialized());
    EXPECT_FALSE(orvane().isReady(OrvaneAds::kRewardedVideo));

    ads->setSupported(true);
    orvane().initialize("game-1");
    EXPECT_TRUE(orvane().isReady());
    EXPECT_TRUE(orvane().isReady(OrvaneAds::kRewardedVideo));
    EXPECT_FALSE(orvane().isReady("elsewhere")) << "no such placement";

    const auto calls = ads->initializations();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].gameId, "game-1");
    EXPECT_FALSE(calls[1].testMode);
}

TEST_F(Orvane, ShownPlacementIsNotReadyUntilClosedAndThenFollowsItsRule) {
    orvane().initialize("game");
    orvane().show(OrvaneAds::kRewardedVideo);
    EXPECT_FALSE(orvane().isReady(OrvaneAds::kRewardedVideo));
    EXPECT_TRUE(orvane().isReady()) << "the other placement is not affected";
    ads->close();
    EXPECT_TRUE(orvane().isReady(OrvaneAds::kRewardedVideo));

    // Without a name this shows the default placement. Its availability is withdrawn while it is
    // on screen, so the close finds the new rule and the placement does not become ready again.
    orvane().show();
    ads->setAvailability(AdKind::DefaultPlacement, Availability::None);
    ads->close();
    EXPECT_FALSE(orvane().isReady()) << "closed under none: not ready again";
    EXPECT_EQ(ads->showCount(AdKind::DefaultPlacement), 1);
    EXPECT_EQ(ads->showCount(AdKind::RewardedVideoPlacement), 1);
}

// The callback gets the result that the rules set when the person closes the video, on the
// main thread, and only through the dispatcher.
struct ResultCase {
    const char* name;
    // With no value the test leaves setResult() uncalled, which is how the default of Finished is
    // checked.
    std::optional<ShowResult> rule;  // none: the default
    ShowResult expected;
};
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class OrvaneResult : public Orvane, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(OrvaneResult, CallbackGetsTheResultRuleThroughTheDispatcher) {
    orvane().initialize("game");
    std::optional<ShowResult> got;
    std::thread::id where;
    orvane().show(OrvaneAds::kRewardedVideo, ShowOptions{[&](ShowResult result) {
                      got = result;
                      where = std::this_thread::get_id();
                  }});
    // Setting the rule this late requires the result to be taken at the close; one fixed at the
    // show would miss it.
    if (GetParam().rule) ads->setResult(*GetParam().rule);  // after the show, before the close
    ads->close();
    // Waits until the callback has been posted to the main queue but does not run it, so the next
    // check can still find `got` empty.
    ads->sync();
    EXPECT_FALSE(got) << "not before the main thread runs it";
    // Exactly one task is queued, the callback, and it runs here on the test's own thread.
    EXPECT_EQ(main.runAll(), 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, GetParam().expected);
    EXPECT_EQ(where, mainThread);
}

INSTANTIATE_TEST_SUITE_P(Orvane, OrvaneResult,
                         ::testing::Values(ResultCase{"Default", std::nullopt, ShowResult::Finished},
                                           ResultCase{"Finished", ShowResult::Finished, ShowResult::Finished},
                                           ResultCase{"Skipped", ShowResult::Skipped, ShowResult::Skipped},
                                           ResultCase{"Failed", ShowResult::Failed, ShowResult::Failed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Orvane, ShowOfAPlacementThatIsNotReadyFails) {
    orvane().initialize("game");
    ads->setAvailability(AdKind::RewardedVideoPlacement, Availability::None);
    std::optional<ShowResult> got;
    orvane().show(OrvaneAds::kRewardedVideo, ShowOptions{[&](ShowResult result) { got = result; }});
    frame();
    // An empty optional does not equal Failed, so this also proves that the callback ran although
    // nothing was shown.
    EXPECT_EQ(got, ShowResult::Failed);
    EXPECT_FALSE(ads->showing());
    EXPECT_EQ(ads->showCount(AdKind::RewardedVideoPlacement), 0);
}

TEST_F(Orvane, ShowWithoutCallbackPostsNothing) {
    orvane().initialize("game");
    orvane().show(OrvaneAds::kRewardedVideo);
    ads->close();
    ads->sync();
    // The sync() before this gives a posted task time to arrive, so the 0 means that none was
    // queued.
    EXPECT_EQ(main.runAll(), 0);
}

}  // namespace
}  // namespace sdk::test
