#pragma once
// The ad service: one per run, kept across scene loads. Each show operation tries the two ad
// networks in its own fixed order and shows the first ad available; the rewarded one pays into
// the wallet, or makes the wallet show that no reward could be had.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"

namespace sdk {
class AdRequest;
class AdsPlatform;
class RewardBasedVideoAd;
}  // namespace sdk

namespace game {

class Ad : public engine::Component {
  public:
    static engine::Ref<Ad> ad;

    std::unique_ptr<sdk::BannerView> bannerView;
    std::unique_ptr<sdk::InterstitialAd> interstitial;
    sdk::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::string BannerID;
    std::string InterID;
    std::string RewardID;

    ~Ad() override;

    void AdGoogle();
    void AdOrvane();
    void Ad_OnlyOrvane();
    void Ad_NoSkip_Orvane();
    void AdReward();
    void RewardCode();
    void LoadBanner();
    void BannerHide();
    void BannerShow();
    void requestNewInterstitial();

    // First-network event handlers; they run on the SDK thread and only issue new loads.
    void HandleOnAdClosed(const sdk::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const sdk::Reward& reward);
    void HandleRewardBasedVideoClosed(const sdk::AdEventArgs& args);

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<Ad>& b);

  private:
    void HandleShowResult(sdk::ShowResult result);
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestBanner();
    sdk::AdRequest request(const std::string& testDevice) const;
    static void pay();

    sdk::AdsPlatform* platform_ = nullptr;
    std::string testDevice_;
    std::string bannerTestDevice_;
    sdk::HandlerId rewardedHandler_ = 0;
    sdk::HandlerId rewardClosedHandler_ = 0;
};

}  // namespace game
