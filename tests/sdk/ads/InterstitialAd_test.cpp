/*
 * Tests the full-screen ads of the first network, first with tables that run interstitial and
 * rewarded video through the same calls, then the interstitial alone. The usual path is load,
 * show, close through the control surface, then frame(), which lets the SDK thread deliver the
 * closed event before anything is checked. Handlers run on that thread, so counters that prove it
 * are atomic. The later tests cover what happens to events and loads when an ad is destroyed, a
 * handler is removed, a handler throws, or a handler calls back into the SDK.
 */
#include "sdk/ads/InterstitialAd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk::test {
namespace {

// ---- what both full-screen kinds of the first network share ----

class FullScreenAd : public AdsFixture, public ::testing::WithParamInterface<AdKind> {};

// Showing uses up the loaded ad at once, not at the close, so loaded() is false while the ad is
// still on screen. Loading again fills the handle for the next show and leaves the ad on screen
// alone.
TEST_P(FullScreenAd, ShownAdIsConsumedUntilItsNextLoad) {
    const AdKind kind = GetParam();
    ads->setAvailability(kind, Availability::Available);
    AnyAd ad(*platform, kind);
    ad.load(request());
    ad.show();
    EXPECT_FALSE(ad.loaded());
    EXPECT_EQ(ads->showCount(kind), 1);
    ASSERT_TRUE(ads->showing());
    EXPECT_EQ(ads->showing()->kind, kind);

    ad.show();
    EXPECT_EQ(ads->showCount(kind), 1) << "nothing loaded, nothing shown";

    ad.load(request());
    EXPECT_TRUE(ad.loaded()) << "the next load may complete while the first is still on screen";
    EXPECT_TRUE(ads->close());
    EXPECT_FALSE(ads->showing());
}

// The game reloads from its closed handler; each attach adds one handler, so each close causes
// as many loads as handlers are attached.
struct ReloadCase {
    AdKind kind;
    int handlers;
};
// The space makes this form readable in output but unfit for a test name, so the suite below
// builds its names separately.
void PrintTo(const ReloadCase& c, std::ostream* os) {
    *os << adKindName(c.kind) << " x" << c.handlers;
}

class ReloadOnClose : public AdsFixture, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadOnClose, EachCloseStartsOneLoadPerAttachedHandler) {
    const auto [kind, handlers] = GetParam();
    ads->setAvailability(kind, Availability::Available);
    AnyAd ad(*platform, kind);
    // Atomic because the handlers add to it on the SDK thread while the test's thread reads it.
    std::atomic<int> offMain{0};
    for (int i = 0; i < handlers; ++i) {
        ad.addClosedHandler([&](const AdEventArgs&) {
            if (std::this_thread::get_id() != mainThread) ++offMain;
            ad.load(request());
        });
    }
    ad.load(request());

    constexpr int closes = 5;
    for (int i = 0; i < closes; ++i) {
        // Checks that the reload started by the previous close has completed. Without a loaded ad
        // the show would do nothing and the close would find nothing to close.
        ASSERT_TRUE(ad.loaded()) << "close " << i;
        ad.show();
        ASSERT_TRUE(ads->close());
        // Waits for the closed handlers, and so for their loads, before the next round checks
        // loaded().
        frame();
    }
    EXPECT_TRUE(ad.loaded());
    // One load comes from the test itself, the rest from the handlers. With 2 handlers and 5
    // closes that is 1 + 2 * 5 = 11 requests and 10 handler runs off the main thread.
    EXPECT_EQ(requestsOf(kind), 1 + handlers * closes);
    EXPECT_EQ(offMain.load(), handlers * closes) << "handlers run on the SDK thread";
}

INSTANTIATE_TEST_SUITE_P(FirstNetwork, ReloadOnClose,
                         ::testing::Values(ReloadCase{AdKind::Interstitial, 1},
                                           ReloadCase{AdKind::Interstitial, 2},
                                           ReloadCase{AdKind::Rewarded, 1}, ReloadCase{AdKind::Rewarded, 2}),
                         [](const auto& info) {
                             return std::string(adKindName(info.param.kind)) + "_" +
                                    std::to_string(info.param.handlers);
                         });

INSTANTIATE_TEST_SUITE_P(FirstNetwork, FullScreenAd,
                         ::testing::Values(AdKind::Interstitial, AdKind::Rewarded), kindName);

// ---- the interstitial itself ----

TEST_F(AdsFixture, DestroyedInterstitialNeverLoadsOrShowsAgain) {
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    interstitial.load(request());
    interstitial.destroy();
    // Availability comes only now, after destroy(), so the load above was still pending when its
    // ad was destroyed and has nothing left to complete.
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    EXPECT_FALSE(interstitial.isLoaded()) << "a load pending at destroy never completes";

    interstitial.load(request());
    EXPECT_FALSE(interstitial.isLoaded());
    // The single request is the one made before destroy(); a refused load is not recorded.
    EXPECT_EQ(requestsOf(AdKind::Interstitial), 1) << "loads after destroy are refused";
    interstitial.show();
    EXPECT_EQ(ads->showCount(AdKind::Interstitial), 0);
}

TEST_F(AdsFixture, ReleasedInterstitialOnScreenClosesWithoutEvents) {
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    // Declared outside the inner scope so that it outlives the ad: a handler that ran late would
    // still have a valid counter to raise.
    int closed = 0;
    {
        InterstitialAd interstitial(platform->firstNetwork(), "unit");
        interstitial.addClosedHandler([&](const AdEventArgs&) { ++closed; });
        interstitial.load(request());
        interstitial.show();
    }  // its owner goes while it shows
    // The ad on screen does not go with its owner. It still has to be closed, and that close
    // succeeds, but the handler attached to the released ad is not called.
    ASSERT_TRUE(ads->showing());
    EXPECT_TRUE(ads->close());
    frame();
    EXPECT_EQ(closed, 0);
}

TEST_F(AdsFixture, DetachedHandlerNoLongerRuns) {
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    int kept = 0;
    int detached = 0;
    interstitial.addClosedHandler([&](const AdEventArgs& args) {
        EXPECT_EQ(args.kind, AdKind::Interstitial);
        EXPECT_EQ(args.adUnitId, "unit");
        ++kept;
    });
    const HandlerId id = interstitial.addClosedHandler([&](const AdEventArgs&) { ++detached; });
    interstitial.load(request());
    interstitial.show();
    ads->close();
    interstitial.removeHandler(id);  // after the close, before its events have run
    frame();
    EXPECT_EQ(kept, 1);
    // The close hands the event to the SDK thread, which may reach this handler before or after
    // the removal, so both 0 and 1 runs are accepted for the first round.
    EXPECT_LE(detached, 1);

    interstitial.load(request());
    interstitial.show();
    ads->close();
    frame();
    EXPECT_EQ(kept, 2);
    EXPECT_LE(detached, 1);
}

TEST_F(AdsFixture, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    int ran = 0;
    // Attached first, so the second handler can run only if delivery goes on past the exception.
    interstitial.addClosedHandler([](const AdEventArgs&) { throw std::runtime_error("boom"); });
    interstitial.addClosedHandler([&](const AdEventArgs&) { ++ran; });
    // Two rounds show that the throw neither skips the other handler nor stops later events: ran
    // gains 1 in each, giving 2.
    for (int i = 0; i < 2; ++i) {
        interstitial.load(request());
        interstitial.show();
        ads->close();
        frame();
    }
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(log.contains("ad event handler failed: boom"));
}

// Handlers run on the SDK thread without any lock of the SDK held, so they may call into it,
// sync() included.
TEST_F(AdsFixture, HandlersMayCallBackIntoTheSdk) {
    ads->setAvailability(AdKind::Interstitial, Availability::Available);
    InterstitialAd interstitial(platform->firstNetwork(), "unit");
    InterstitialAd other(platform->firstNetwork(), "other");
    // Loaded up front so that the handler below has an ad ready to show; the first ad has been
    // closed by then and the screen is free.
    other.load(request());
    std::atomic<bool> done{false};
    interstitial.addClosedHandler([&](const AdEventArgs&) {
        // Called from within a delivery, so it must return without waiting for the very event
        // being handled; otherwise the handler, and the frame() below, would never finish.
        ads->sync();
        interstitial.load(request());
        EXPECT_TRUE(interstitial.isLoaded());
        other.show();
        (void)ads->showCountsText();
        done = true;
    });
    interstitial.load(request());
    interstitial.show();
    ads->close();
    frame();
    EXPECT_TRUE(done);
    ASSERT_TRUE(ads->showing());
    // The ad on screen is the one shown from inside the handler, which proves that the nested show
    // took effect and not just that it returned.
    EXPECT_EQ(ads->showing()->name, "other");
}

}  // namespace
}  // namespace sdk::test
