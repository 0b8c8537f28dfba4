#include "sdk/ads/InterstitialAd.h"

#include <utility>

#include "sdk/ads/AdsPlatform.h"

namespace sdk {

InterstitialAd::InterstitialAd(AdsPlatform& platform, std::string adUnitId)
    : platform_(&platform), state_(platform.createAd(AdKind::Interstitial, std::move(adUnitId))) {}

InterstitialAd::~InterstitialAd() {
    destroy();
}

InterstitialAd::InterstitialAd(InterstitialAd&& other) noexcept
    : platform_(other.platform_), state_(std::move(other.state_)) {}

InterstitialAd& InterstitialAd::operator=(InterstitialAd&& other) noexcept {
    if (this != &other) {
        destroy();
        platform_ = other.platform_;
        state_ = std::move(other.state_);
    }
    return *this;
}

HandlerId InterstitialAd::addClosedHandler(ClosedHandler handler) {
    return state_ ? platform_->addClosedHandler(*state_, std::move(handler)) : 0;
}

void InterstitialAd::removeHandler(HandlerId id) {
    if (state_) platform_->removeHandler(*state_, id);
}

void InterstitialAd::load(const AdRequest& request) {
    if (state_) platform_->load(*state_, request);
}

bool InterstitialAd::isLoaded() const {
    return state_ && platform_->isLoaded(*state_);
}

void InterstitialAd::show() {
    if (state_) platform_->show(state_);
}

void InterstitialAd::destroy() {
    if (state_) platform_->destroy(*state_);
}

// An interstitial's ad unit id never changes after creation, so it is read without the lock.
const std::string& InterstitialAd::adUnitId() const {
    static const std::string none;
    return state_ ? state_->adUnitId : none;
}

}  // namespace sdk
