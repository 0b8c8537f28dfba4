// The ad service in a real level: the fallback order of each show operation, one service per run,
// one reload per close, and the requests it sends.

#include "game/ads/Ad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/ads/AdConfig.h"
#include "game/ads/Interstitial.h"
#include "sdk/ads/RewardBasedVideoAd.h"
#include "tests/support/GameFixture.h"

namespace game::testing {
namespace {

using sdk::AdKind;
using sdk::Availability;

// Starts a level with chosen ads available and reads back what the ad service asked for and
// showed. Tests follow one pattern: set the availability, call an operation, run a frame so that
// it takes effect, close the ad and let time pass before reading the wallet.
class AdServiceTest : public GameFixture {
  protected:
    // Rules go in before the first frame, when the service and the second network start.
    void startWith(bool interstitial, bool rewarded, bool defaultPlacement, bool rewardedVideo) {
        start();
        // Each of the four kinds is set either way, so a case does not lean on what the fixture
        // has by default.
        const auto rule = [](bool on) { return on ? Availability::Available : Availability::None; };
        ads().setAvailability(AdKind::Interstitial, rule(interstitial));
        ads().setAvailability(AdKind::Rewarded, rule(rewarded));
        ads().setAvailability(AdKind::DefaultPlacement, rule(defaultPlacement));
        ads().setAvailability(AdKind::RewardedVideoPlacement, rule(rewardedVideo));
        frames(1);
    }
    const AdConfig& config() { return engine().services().get<AdConfig>(); }
    // Counts by ad unit id and not by kind, because the service and the standalone component both
    // request interstitials, under different ids.
    int requestsFor(const std::string& adUnitId) {
        int n = 0;
        for (const auto& r : ads().requests()) n += r.adUnitId == adUnitId ? 1 : 0;
        return n;
    }
    // Show counts in the order that the `shown` lists of both case tables use; a change of order
    // here has to be made in the tables too.
    std::vector<int> shown() {
        return {ads().showCount(AdKind::Interstitial), ads().showCount(AdKind::DefaultPlacement),
                ads().showCount(AdKind::RewardedVideoPlacement), ads().showCount(AdKind::Rewarded)};
    }
};

// One call of a show operation under a given availability. The operation is a member pointer, so a
// single test body serves them all. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct ShowCase {
    const char* name;
    void (Ad::*operation)();
    bool interstitial, defaultPlacement, rewardedVideo;
    // Shows of: interstitial, default placement, "rewardedVideo", rewarded video.
    std::vector<int> shown;
    // GoogleTest finds this by the argument's type and prints the name on a failure instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
};

// In the second row AdGoogle finds no interstitial and takes the default placement, giving {0, 1,
// 0, 0}. In the third only "rewardedVideo" is left, and it shows nothing, since that placement is
// no alternative for it.
const ShowCase kShowCases[] = {
    {"GoogleTakesTheInterstitialFirst", &Ad::AdGoogle, true, true, true, {1, 0, 0, 0}},
    {"GoogleFallsBackToTheDefaultPlacement", &Ad::AdGoogle, false, true, true, {0, 1, 0, 0}},
    {"GoogleWithNothingShowsNothing", &Ad::AdGoogle, false, false, true, {0, 0, 0, 0}},
    {"OrvaneTakesTheDefaultPlacementFirst", &Ad::AdOrvane, true, true, true, {0, 1, 0, 0}},
    {"OrvaneFallsBackToTheInterstitial", &Ad::AdOrvane, true, false, true, {1, 0, 0, 0}},
    {"OnlyOrvaneNeverShowsTheInterstitial", &Ad::Ad_OnlyOrvane, true, false, true, {0, 0, 0, 0}},
    {"OnlyOrvaneShowsTheDefaultPlacement", &Ad::Ad_OnlyOrvane, true, true, true, {0, 1, 0, 0}},
    {"NoSkipShowsOnlyTheRewardedPlacement", &Ad::Ad_NoSkip_Orvane, true, true, true, {0, 0, 1, 0}},
    {"NoSkipWithoutItShowsNothing", &Ad::Ad_NoSkip_Orvane, true, true, false, {0, 0, 0, 0}},
};

// The fixture already brings the GoogleTest base class, so only the parameter interface is added
// to it.
class ShowOrder : public AdServiceTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowOrder, ShowsTheFirstAvailableAlternativeAndNeverPays) {
    const ShowCase& c = GetParam();
    // The rewarded video is always loaded: none of these operations may take it.
    startWith(c.interstitial, true, c.defaultPlacement, c.rewardedVideo);
    (adService().*c.operation)();
    frames(1);
    EXPECT_EQ(shown(), c.shown);
    while (ads().close()) frames(1);
    // Leaves a late payment time to arrive, so that an empty wallet means that nothing was paid
    // and not that it was read too early.
    run(1);
    EXPECT_EQ(wallet().pox, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, ShowOrder, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the result that the SDK reports for the placement.
class NoSkipResult : public AdServiceTest, public ::testing::WithParamInterface<sdk::ShowResult> {};

TEST_P(NoSkipResult, NeverPaysWhateverTheResult) {
    // Only the "rewardedVideo" placement is available, so no other ad can stand in for it.
    startWith(false, false, false, true);
    ads().setResult(GetParam());
    adService().Ad_NoSkip_Orvane();
    frames(1);
    // Had nothing been shown, all the checks below would pass without proving anything, so the
    // test stops here.
    ASSERT_EQ(ads().showCount(AdKind::RewardedVideoPlacement), 1);
    ASSERT_TRUE(ads().close());
    run(1);
    EXPECT_EQ(wallet().pox, 0);
    EXPECT_EQ(coin().playCount, 0);
    EXPECT_FALSE(engine().log().contains("The ad was successfully shown."))
        << "shown with the reward callback";
}

INSTANTIATE_TEST_SUITE_P(Results, NoSkipResult,
                         ::testing::Values(sdk::ShowResult::Finished, sdk::ShowResult::Skipped,
                                           sdk::ShowResult::Failed),
                         [](const auto& info) {
                             switch (info.param) {
                                 case sdk::ShowResult::Finished:
                                     return std::string("Finished");
                                 case sdk::ShowResult::Skipped:
                                     return std::string("Skipped");
                                 case sdk::ShowResult::Failed:
                                     // Goes on to the return below the switch, so that each path
                                     // returns a name.
                                     break;
                             }
                             return std::string("Failed");
                         });

// The rewarded operation: which alternative it takes, and whether the wallet is paid. The result
// of the "rewardedVideo" placement travels from the SDK thread to the main thread before it pays.
struct RewardCase {
    const char* name;
    bool interstitial, rewarded, defaultPlacement, rewardedVideo;
    // Counts only in the rows that show the "rewardedVideo" placement; the others leave it at {}.
    sdk::ShowResult result;
    // Shows of: interstitial, default placement, "rewardedVideo", rewarded video.
    std::vector<int> shown;
    int paid;
    const char* logged;  // nullptr: nothing of the result callback
    friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
};

// The rows together fix the order: rewarded video, "rewardedVideo" placement, interstitial,
// default placement. Only the placement makes payment depend on the result; the other three pay
// 1000 once shown and closed. In the second row the rewarded video is missing, so the placement
// goes ahead of the interstitial and the default placement, which are both available.
const RewardCase kRewardCases[] = {
    {"RewardedVideoFirstPaysAlsoWhenClosedEarly", true, true, true, true, {}, {0, 0, 0, 1}, 1000, nullptr},
    {"PlacementFinishedPays",
     true,
     false,
     true,
     true,
     sdk::ShowResult::Finished,
     {0, 0, 1, 0},
     1000,
     "The ad was successfully shown."},
    {"PlacementSkippedPaysNothing",
     true,
     false,
     true,
     true,
     sdk::ShowResult::Skipped,
     {0, 0, 1, 0},
     0,
     "The ad was skipped before reaching the end."},
    {"PlacementFailedPaysNothing",
     true,
     false,
     true,
     true,
     sdk::ShowResult::Failed,
     {0, 0, 1, 0},
     0,
     "The ad failed to be shown."},
    {"InterstitialThenPays", true, false, true, false, {}, {1, 0, 0, 0}, 1000, nullptr},
    {"DefaultPlacementLastThenPays", false, false, true, false, {}, {0, 1, 0, 0}, 1000, nullptr},
};

class RewardOrder : public AdServiceTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardOrder, TakesTheFirstAlternativeAndPaysAsItsResultSays) {
    const RewardCase& c = GetParam();
    startWith(c.interstitial, c.rewarded, c.defaultPlacement, c.rewardedVideo);
    ads().setResult(c.result);
    adService().AdReward();
    frames(1);
    EXPECT_EQ(shown(), c.shown);
    ASSERT_TRUE(ads().close());  // at once: before any video could end
    // The placement's result has to cross from the SDK thread first, so the wallet is read only
    // after a second.
    run(1);
    EXPECT_EQ(wallet().pox, c.paid);
    // An ad was shown, so the notice stays hidden even in the rows that pay nothing.
    EXPECT_FALSE(object("NoRewardPanel").activeSelf());
    // Rows without a text make no check of the log.
    if (c.logged) {
        EXPECT_TRUE(engine().log().contains(c.logged));
    }
}

INSTANTIATE_TEST_SUITE_P(Alternatives, RewardOrder, ::testing::ValuesIn(kRewardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With all four alternatives missing, a notice appears in place of an ad; it must be up after one
// frame and gone again after a further 1.1 seconds.
TEST_F(AdServiceTest, RewardWithNothingAvailableShowsTheNoRewardNotice) {
    startWith(false, false, false, false);
    adService().AdReward();
    frames(1);
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(object("NoRewardPanel").activeSelf());
    run(1.1);
    EXPECT_FALSE(object("NoRewardPanel").activeSelf());
    EXPECT_EQ(wallet().pox, 0);
}

TEST_F(AdServiceTest, ASecondSceneWithAnAdKeepsTheFirstServiceAndItsAds) {
    startWith(true, true, false, false);
    // Kept from before the second scene, to compare by identity: the service must be the same
    // object afterwards and not a new one in its place.
    Ad* first = Ad::ad.get();
    ASSERT_NE(first, nullptr);
    const std::size_t requestsBefore = ads().requests().size();

    loadScene("City");
    frames(2);
    EXPECT_EQ(engine().world().findAll<Ad>().size(), 1u) << "the newcomer was not destroyed";
    EXPECT_EQ(Ad::ad.get(), first);
    EXPECT_EQ(ads().requests().size(), requestsBefore) << "the newcomer requested ads";
    // Both ads are dereferenced next, so they must exist. They were loaded before the scene
    // changed and must still be ready, as the request count shows that no new load was asked for.
    ASSERT_TRUE(first->interstitial && first->rewardBasedVideo);
    EXPECT_TRUE(first->interstitial->isLoaded());
    EXPECT_TRUE(first->rewardBasedVideo->isLoaded());

    // And the town's wallet is the one it pays.
    first->AdReward();
    frames(1);
    EXPECT_EQ(ads().showCount(AdKind::Rewarded), 1);
    run(0.7);
    EXPECT_EQ(wallet().pox, 1000);
}

// Each ad is requested once at the start and once more after each close, so five closes make six
// requests. Fewer would mean that a reload was missed, more that one close set off several, as it
// would if close handlers piled up with each load.
TEST_F(AdServiceTest, EachCloseStartsExactlyOneReload) {
    startWith(true, true, false, false);
    ASSERT_EQ(requestsFor(config().interstitialId), 1);
    ASSERT_EQ(requestsFor(config().rewardedId), 1);
    // Only a baseline: what matters is that the closes below leave it unchanged.
    const int standalone = requestsFor(config().standaloneInterstitialId);

    constexpr int kCloses = 5;
    for (int i = 0; i < kCloses; ++i) {
        adService().AdGoogle();
        frames(1);
        ASSERT_TRUE(ads().close()) << "close " << i << ": no interstitial was loaded again";
        // Gives the reload time to finish before the next round. AdReward would fall back to the
        // interstitial if no rewarded video were ready, and the show counts at the end would
        // reveal that.
        frames(1);
        adService().AdReward();
        frames(1);
        ASSERT_TRUE(ads().close()) << "close " << i << ": no rewarded video was loaded again";
        frames(1);
    }
    EXPECT_EQ(requestsFor(config().interstitialId), 1 + kCloses);
    EXPECT_EQ(requestsFor(config().rewardedId), 1 + kCloses);
    EXPECT_EQ(requestsFor(config().standaloneInterstitialId), standalone)
        << "another component's ad reloaded";
    EXPECT_EQ(shown(), (std::vector<int>{kCloses, 0, 0, kCloses}));
    run(1);
    // Only the rewarded videos pay; the interstitials from AdGoogle add nothing.
    EXPECT_EQ(wallet().pox, 1000 * kCloses);
}

TEST_F(AdServiceTest, BannerControlsBeforeLoadBannerDoNothing) {
    start();
    // A banner could be served from the start, so its absence below comes from LoadBanner not
    // having been called.
    ads().setAvailability(AdKind::Banner, Availability::Available);
    frames(1);
    adService().BannerShow();
    adService().BannerHide();
    frames(1);
    EXPECT_TRUE(ads().visibleBanners().empty());
    EXPECT_EQ(requestsOf(AdKind::Banner), 0);

    adService().LoadBanner();
    frames(1);
    ASSERT_EQ(ads().visibleBanners().size(), 1u);
    // A copy, because the list it comes from changes when the banner is hidden.
    const sdk::BannerInfo banner = ads().visibleBanners().front();
    EXPECT_EQ(banner.adUnitId, config().bannerId);
    EXPECT_EQ(banner.size, sdk::kBannerSize);
    EXPECT_EQ(banner.position, sdk::AdPosition::Top);
    // Hiding and showing work at once, without a frame in between, and showing brings back one
    // banner and not a second.
    adService().BannerHide();
    EXPECT_TRUE(ads().visibleBanners().empty());
    adService().BannerShow();
    EXPECT_EQ(ads().visibleBanners().size(), 1u);
}

// An ad that a scene should request, with the test devices its request must carry. The id is a
// pointer to a configuration field, so the table can be built before a scene has started and the
// value read afterwards.
struct RequestCase {
    const char* scene;
    AdKind kind;
    std::string AdConfig::*unitId;
    std::vector<std::string> testDevices;
};

TEST_F(AdServiceTest, RequestsCarryTheEmulatorMarkerThenTheirTestDevice) {
    const std::vector<std::string> shared = {"SIMULATOR", "\x10"};
    const RequestCase cases[] = {
        {"ToHome1", AdKind::Interstitial, &AdConfig::interstitialId, shared},
        {"ToHome1", AdKind::Rewarded, &AdConfig::rewardedId, shared},
        {"ToHome1", AdKind::Banner, &AdConfig::bannerId, {"SIMULATOR", ""}},
        {"ToHome1", AdKind::Interstitial, &AdConfig::standaloneInterstitialId, shared},
        {"ToMenu", AdKind::Banner, &AdConfig::standaloneBannerId, shared},
    };
    for (const char* scene : {"ToHome1", "ToMenu"}) {
        start(scene);
        frames(1);
        // The service requests its banner only when told to, unlike the other ads in the table.
        if (std::string(scene) == "ToHome1") adService().LoadBanner();
        frames(1);
        for (const RequestCase& c : cases) {
            if (std::string(c.scene) != scene) continue;
            const std::string& id = config().*c.unitId;
            SCOPED_TRACE(std::string(scene) + ": " + sdk::adKindName(c.kind) + " " + id);
            // An empty id could match requests that have none and make the count below
            // meaningless.
            ASSERT_FALSE(id.empty()) << "the configuration has no id for it";
            int matches = 0;
            for (const auto& r : ads().requests()) {
                if (r.adUnitId != id) continue;
                ++matches;
                EXPECT_EQ(r.kind, c.kind);
                EXPECT_EQ(r.testDevices, c.testDevices);
            }
            // The checks inside the loop are skipped when no request matches, so the count is what
            // proves that there was exactly one.
            EXPECT_EQ(matches, 1);
        }
    }
}

// The banner of ToMenu appears without a call to LoadBanner and must outlive its scene. Nothing
// loads the service's own banner in ToHome1, so the one still visible there is the old one.
TEST_F(AdServiceTest, StandaloneBannerStaysAfterItsScene) {
    start("ToMenu");
    ads().setAvailability(AdKind::Banner, Availability::Available);
    frames(1);
    ASSERT_EQ(ads().visibleBanners().size(), 1u);
    EXPECT_EQ(ads().visibleBanners().front().adUnitId, config().standaloneBannerId);
    loadScene("ToHome1");
    frames(1);
    EXPECT_EQ(ads().visibleBanners().size(), 1u);
}

// Calls ShowAd once before an ad can be loaded and once after. The first call must not be
// remembered: the count is 1 after the second, not 2.
TEST_F(AdServiceTest, StandaloneInterstitialShowsOnlyWhenLoadedAndReloadsOncePerClose) {
    start();
    frames(1);
    auto& home = *object("HomeAd").getComponent<Interstitial>();
    home.ShowAd();
    frames(1);
    EXPECT_EQ(ads().showCount(AdKind::Interstitial), 0) << "shown before its load completed";

    ads().setAvailability(AdKind::Interstitial, Availability::Available);
    frames(1);
    home.ShowAd();
    frames(1);
    EXPECT_EQ(ads().showCount(AdKind::Interstitial), 1);
    ASSERT_TRUE(ads().close());
    frames(1);
    // One request from the start and one from the close; the new ad is loaded by the end of the
    // same frame.
    EXPECT_EQ(requestsFor(config().standaloneInterstitialId), 2);
    EXPECT_TRUE(home.interstitial->isLoaded());
}

}  // namespace
}  // namespace game::testing
