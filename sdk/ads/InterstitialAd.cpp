/*
 * Ties one interstitial to the lifetime of a movable handle, while the network does the work on
 * the state they share. Destruction and move assignment both release the ad first, and a
 * moved-from handle has no state, so its calls do nothing.
 */
#include "sdk/ads/InterstitialAd.h"

#include <utility>

#include "sdk/ads/FirstNetworkBackend.h"

namespace sdk {

InterstitialAd::InterstitialAd(FirstNetworkBackend& network, std::string adUnitId)
    : network_(&network), state_(network.createAd(AdKind::Interstitial, std::move(adUnitId))) {}

InterstitialAd::~InterstitialAd() {
    destroy();
}

InterstitialAd::InterstitialAd(InterstitialAd&& other) noexcept
    : network_(other.network_), state_(std::move(other.state_)) {}

InterstitialAd& InterstitialAd::operator=(InterstitialAd&& other) noexcept {
    if (this != &other) {
        // Without this release, an old ad still on screen would raise its closed events after the
        // handle had moved on.
        destroy();
        network_ = other.network_;
        state_ = std::move(other.state_);
    }
    return *this;
}

HandlerId InterstitialAd::addClosedHandler(ClosedHandler handler) {
    return state_ ? network_->addClosedHandler(*state_, std::move(handler)) : 0;
}

void InterstitialAd::removeHandler(HandlerId id) {
    if (state_) network_->removeHandler(*state_, id);
}

void InterstitialAd::load(const AdRequest& request) {
    if (state_) network_->load(*state_, request);
}

bool InterstitialAd::isLoaded() const {
    return state_ && network_->isLoaded(*state_);
}

void InterstitialAd::show() {
    // Passes the shared pointer itself, since the screen's close callback keeps the state alive
    // until the ad is closed.
    if (state_) network_->show(state_);
}

void InterstitialAd::destroy() {
    // The state is kept afterwards, so later calls still reach the network, which sees the ad as
    // released.
    if (state_) network_->destroy(*state_);
}

// An interstitial's ad unit id never changes after creation, so it is read without the lock.
const std::string& InterstitialAd::adUnitId() const {
    static const std::string none;
    return state_ ? state_->adUnitId : none;
}

}  // namespace sdk
