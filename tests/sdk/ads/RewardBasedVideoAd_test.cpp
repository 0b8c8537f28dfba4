/*
 * Tests the platform's one shared rewarded video: closing it delivers the reward and then the
 * closed event on the SDK thread, and the ad unit id belongs to each load rather than to the
 * object. Events are noted under a mutex and read after sync(), with the main queue left undrained
 * so that it can be checked for stray tasks.
 */
#include "sdk/ads/RewardBasedVideoAd.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk::test {
namespace {

TEST_F(AdsFixture, ClosingTheRewardedVideoRewardsThenClosesOnTheSdkThread) {
    ads->setAvailability(AdKind::Rewarded, Availability::Available);
    RewardBasedVideoAd& video = platform->rewardBasedVideo();
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // Records text and thread together under one lock, so the two lists stay in step.
    auto note = [&](std::string what) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    };
    // Attached closed first: the order of events does not follow the order of attaching.
    video.addClosedHandler([&](const AdEventArgs& args) { note("closed " + args.adUnitId); });
    // Notes only whether the amount is positive: the comparison becomes 1 or 0, so the expected
    // text is "rewarded 1" whatever the size of the reward.
    video.addRewardedHandler(
        [&](const Reward& reward) { note("rewarded " + std::to_string(reward.amount > 0)); });
    video.load(request(), "reward-unit");
    video.show();
    ads->close();  // at once: closed early
    ads->sync();

    // Taken after sync() and not before: the handlers need this mutex, and holding it during the
    // wait would block them and the wait with them.
    std::lock_guard lock(mutex);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded 1", "closed reward-unit"}))
        << "delivered by the time sync() returns";
    for (const auto& id : threads) EXPECT_NE(id, mainThread);
    EXPECT_EQ(main.runAll(), 0) << "first-network events do not go through the main thread";
}

TEST_F(AdsFixture, RewardedVideoTakesItsAdUnitIdAtEachLoad) {
    ads->setAvailability(AdKind::Rewarded, Availability::Available);
    platform->rewardBasedVideo().load(request(), "first");
    platform->rewardBasedVideo().show();
    // Loads while the first video is still on screen. The new id goes into the second request but
    // must not rename the ad being shown.
    platform->rewardBasedVideo().load(request(), "second");
    const auto requests = ads->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].adUnitId, "first");
    EXPECT_EQ(requests[1].adUnitId, "second");
    EXPECT_EQ(ads->showing()->name, "first");
}

}  // namespace
}  // namespace sdk::test
