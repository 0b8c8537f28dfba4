#include "sdk/ads/RewardBasedVideoAd.h"

#include "sdk/ads/AdsPlatform.h"

namespace sdk {

RewardBasedVideoAd::RewardBasedVideoAd(AdsPlatform& platform)
    : platform_(platform), state_(platform.createAd(AdKind::Rewarded, "")) {}

HandlerId RewardBasedVideoAd::addRewardedHandler(RewardedHandler handler) {
    return platform_.addRewardedHandler(*state_, std::move(handler));
}

HandlerId RewardBasedVideoAd::addClosedHandler(ClosedHandler handler) {
    return platform_.addClosedHandler(*state_, std::move(handler));
}

void RewardBasedVideoAd::removeHandler(HandlerId id) {
    platform_.removeHandler(*state_, id);
}

void RewardBasedVideoAd::load(const AdRequest& request, const std::string& adUnitId) {
    platform_.load(*state_, request, &adUnitId);
}

bool RewardBasedVideoAd::isLoaded() const {
    return platform_.isLoaded(*state_);
}

void RewardBasedVideoAd::show() {
    platform_.show(state_);
}

}  // namespace sdk
