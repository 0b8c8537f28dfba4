/*
 * Ties the ad SDK to the game's buttons and wallet. awake() settles which instance lives on and
 * collects the ids and the platform; start() then sends the first loads, so both must be in place
 * by then. After that each closed event requests the next ad, and the full-screen operations show
 * only what is ready at that moment, without waiting. A null platform_ means a run without ads:
 * the operations return early, and AdReward tells the wallet. Every payout here goes through
 * pay().
 */
#include "game/ads/Ad.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdConfig.h"
#include "game/state/MoneySave.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/OrvaneAds.h"
#include "sdk/ads/RewardBasedVideoAd.h"

namespace game {

engine::Ref<Ad> Ad::ad;

namespace {
const std::string kRewardedPlacement(sdk::OrvaneAds::kRewardedVideo);
}

Ad::~Ad() {
    // The app-wide rewarded video outlives this component: its handlers must not.
    if (rewardBasedVideo) {
        // The handlers capture this. An id of 0 is the initial value and means none was added.
        if (rewardedHandler_) rewardBasedVideo->removeHandler(rewardedHandler_);
        if (rewardClosedHandler_) rewardBasedVideo->removeHandler(rewardClosedHandler_);
    }
}

void Ad::awake() {
    if (!ad) {
        world().keepAcrossLoads(object());
        ad = this;
    } else if (ad.get() != this) {
        // The duplicate returns before platform_ is set, so even if its start() still ran, it
        // would request nothing and add no handlers.
        world().destroy(object());
        return;
    }
    if (const auto* config = findService<AdConfig>()) {
        // An id set in the scene wins; only an empty one is filled from the configuration. The
        // test devices have no scene field and come from here alone.
        if (BannerID.empty()) BannerID = config->bannerId;
        if (InterID.empty()) InterID = config->interstitialId;
        if (RewardID.empty()) RewardID = config->rewardedId;
        testDevice_ = config->testDevice;
        bannerTestDevice_ = config->bannerTestDevice;
    }
    platform_ = findService<sdk::AdsPlatform>();
}

void Ad::start() {
    // The two requests below use platform_ unchecked and rely on this test.
    if (!platform_) return;
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// The second test-device entry is added even when it is empty, as it is without a configuration.
sdk::AdRequest Ad::request(const std::string& testDevice) const {
    return sdk::AdRequest::Builder()
        .addTestDevice(std::string(sdk::AdRequest::kTestDeviceSimulator))
        .addTestDevice(testDevice)
        .build();
}

void Ad::RequestInterstitial() {
    interstitial = std::make_unique<sdk::InterstitialAd>(platform_->firstNetwork(), InterID);
    // Added before the first load and only once: later loads reuse the same object, so the handler
    // stays in force.
    interstitial->addClosedHandler([this](const sdk::AdEventArgs& args) { HandleOnAdClosed(args); });
    requestNewInterstitial();
}

// Called after each close and also open to scene controls, so it may run before start() or without
// a platform; then there is no interstitial and nothing happens.
void Ad::requestNewInterstitial() {
    if (interstitial) interstitial->load(request(testDevice_));
}

void Ad::RequestRewardBasedVideo() {
    // Borrowed from the platform, not owned. The handler ids below are kept so that the destructor
    // can take the handlers off again.
    rewardBasedVideo = &platform_->rewardBasedVideo();
    rewardBasedVideo->load(request(testDevice_), RewardID);
    rewardedHandler_ = rewardBasedVideo->addRewardedHandler(
        [this](const sdk::Reward& r) { HandleRewardBasedVideoRewarded(r); });
    rewardClosedHandler_ = rewardBasedVideo->addClosedHandler(
        [this](const sdk::AdEventArgs& a) { HandleRewardBasedVideoClosed(a); });
}

void Ad::HandleOnAdClosed(const sdk::AdEventArgs&) {
    requestNewInterstitial();
}

// Pays nothing, because AdReward has already paid right after show(); paying here as well would
// give the reward twice.
void Ad::HandleRewardBasedVideoRewarded(const sdk::Reward&) {}

void Ad::HandleRewardBasedVideoClosed(const sdk::AdEventArgs&) {
    if (rewardBasedVideo) rewardBasedVideo->load(request(testDevice_), RewardID);
}

void Ad::pay() {
    // Without a wallet the reward is dropped silently.
    if (MoneySave* wallet = MoneySave::save.get()) wallet->Reward();
}

// First network's interstitial, then the second network's default placement; if neither is ready,
// nothing is shown.
void Ad::AdGoogle() {
    if (!platform_) return;
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else if (platform_->orvane().isReady()) {
        platform_->orvane().show();
    }
}

void Ad::AdOrvane() {
    if (!platform_) return;
    if (platform_->orvane().isReady()) {
        platform_->orvane().show();
    } else if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    }
}

void Ad::Ad_OnlyOrvane() {
    if (platform_ && platform_->orvane().isReady()) platform_->orvane().show();
}

// Passes no result callback, so watching this ad to its end pays nothing, unlike the same
// placement shown by AdReward.
void Ad::Ad_NoSkip_Orvane() {
    if (platform_ && platform_->orvane().isReady(kRewardedPlacement))
        platform_->orvane().show(kRewardedPlacement);
}

// Tries four sources in order: the first network's rewarded video, the second's rewarded
// placement, the first's interstitial, the second's default placement. Three of them pay as soon
// as show() is called; the second network's rewarded placement pays only when its result arrives.
// So with no rewarded video loaded but that placement ready, a skipped ad pays nothing and a
// finished one pays once. When no source is ready, the wallet is told that there is no reward.
void Ad::AdReward() {
    if (!platform_) {
        if (MoneySave* wallet = MoneySave::save.get()) wallet->RewardUnsucces();
        return;
    }
    sdk::OrvaneAds& orvane = platform_->orvane();
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        pay();
    } else if (orvane.isReady(kRewardedPlacement)) {
        sdk::ShowOptions options;
        // Delivered on the main thread; the service may be gone by then only at the end of the run.
        options.resultCallback = [self = engine::Ref<Ad>(this)](sdk::ShowResult result) {
            if (Ad* a = self.get()) a->HandleShowResult(result);
        };
        orvane.show(kRewardedPlacement, std::move(options));
    } else if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        pay();
    } else if (orvane.isReady()) {
        orvane.show();
        pay();
    } else if (MoneySave* wallet = MoneySave::save.get()) {
        wallet->RewardUnsucces();
    }
}

// Reached only from AdReward's rewarded placement, where no payment has been made yet; Finished is
// the one result that pays.
void Ad::HandleShowResult(sdk::ShowResult result) {
    switch (result) {
        case sdk::ShowResult::Finished:
            service<engine::Log>().info("The ad was successfully shown.");
            pay();
            break;
        case sdk::ShowResult::Skipped:
            service<engine::Log>().info("The ad was skipped before reaching the end.");
            break;
        case sdk::ShowResult::Failed:
            service<engine::Log>().error("The ad failed to be shown.");
            break;
    }
}

void Ad::RewardCode() {
    pay();
}

void Ad::LoadBanner() {
    RequestBanner();
}

// Each call builds a new view and drops the previous one, so hide and show act on the latest
// banner and do nothing before the first call.
void Ad::RequestBanner() {
    if (!platform_) return;
    bannerView = std::make_unique<sdk::BannerView>(platform_->firstNetwork(), BannerID, sdk::kBannerSize,
                                                   sdk::AdPosition::Top);
    bannerView->load(request(bannerTestDevice_));
}

void Ad::BannerHide() {
    if (bannerView) bannerView->hide();
}

void Ad::BannerShow() {
    if (bannerView) bannerView->show();
}

void Ad::reflect(engine::TypeBuilder<Ad>& b) {
    b.field("BannerID", &Ad::BannerID)
        .field("InterID", &Ad::InterID)
        .field("RewardID", &Ad::RewardID)
        .method("AdGoogle", &Ad::AdGoogle)
        .method("AdOrvane", &Ad::AdOrvane)
        .method("Ad_OnlyOrvane", &Ad::Ad_OnlyOrvane)
        .method("Ad_NoSkip_Orvane", &Ad::Ad_NoSkip_Orvane)
        .method("AdReward", &Ad::AdReward)
        .method("RewardCode", &Ad::RewardCode)
        .method("LoadBanner", &Ad::LoadBanner)
        .method("BannerHide", &Ad::BannerHide)
        .method("BannerShow", &Ad::BannerShow)
        .method("requestNewInterstitial", &Ad::requestNewInterstitial);
}

}  // namespace game
