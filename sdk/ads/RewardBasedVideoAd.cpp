/*
 * Forwards to the first network with a single ad state created at construction and reused for
 * every load and show.
 */
#include "sdk/ads/RewardBasedVideoAd.h"

#include "sdk/ads/FirstNetworkBackend.h"

namespace sdk {

RewardBasedVideoAd::RewardBasedVideoAd(FirstNetworkBackend& network)
    : network_(network), state_(network.createAd(AdKind::Rewarded, "")) {}

HandlerId RewardBasedVideoAd::addRewardedHandler(RewardedHandler handler) {
    return network_.addRewardedHandler(*state_, std::move(handler));
}

HandlerId RewardBasedVideoAd::addClosedHandler(ClosedHandler handler) {
    return network_.addClosedHandler(*state_, std::move(handler));
}

void RewardBasedVideoAd::removeHandler(HandlerId id) {
    network_.removeHandler(*state_, id);
}

void RewardBasedVideoAd::load(const AdRequest& request, const std::string& adUnitId) {
    // The id is passed by pointer only for this call; the network copies it, even when a video is
    // already loaded or pending and no new load starts.
    network_.load(*state_, request, &adUnitId);
}

bool RewardBasedVideoAd::isLoaded() const {
    return network_.isLoaded(*state_);
}

void RewardBasedVideoAd::show() {
    network_.show(state_);
}

}  // namespace sdk
