/*
 * Forwards each control to the part that owns the state: the two placement kinds to the second
 * network, the other kinds to the first, and closing and counts to the screen. It holds only
 * references and no state or lock of its own. The frame sync waits for the worker, then has the
 * first network complete its due loads.
 */
#include "sdk/ads/AdsControl.h"

namespace sdk {

AdsControl::AdsControl(const AdsConfig& config, AdWorker& worker, AdScreen& screen,
                       FirstNetworkBackend& first, SecondNetworkBackend& second)
    : config_(config), worker_(worker), screen_(screen), first_(first), second_(second) {}

void AdsControl::setAvailability(AdKind kind, Availability availability) {
    if (kind == AdKind::DefaultPlacement || kind == AdKind::RewardedVideoPlacement) {
        // Loads that fell due before the rule have completed by now, whatever kind it is for.
        first_.completeDue();
        second_.setAvailability(kind, availability);
    } else {
        first_.setAvailability(kind, availability);
    }
}

void AdsControl::setResult(ShowResult result) {
    second_.setResult(result);
}

void AdsControl::setSupported(bool supported) {
    second_.setSupported(supported);
}

bool AdsControl::close() {
    // The ad's close action has run, on this thread, by the time this returns.
    return screen_.closeTop();
}

void AdsControl::sync() {
    worker_.drain();
    first_.completeDue();
}

std::string AdsControl::showCountsText() const {
    return screen_.showCountsText();
}

int AdsControl::showCount(AdKind kind) const {
    return screen_.showCount(kind);
}

std::optional<ShowingAd> AdsControl::showing() const {
    // Whether the ad can be closed is judged by the configured clock at the moment of the call.
    return screen_.top(config_.now());
}

std::vector<BannerInfo> AdsControl::visibleBanners() const {
    return first_.visibleBanners();
}

std::vector<AdRequestRecord> AdsControl::requests() const {
    return first_.requests();
}

std::vector<InitializeRecord> AdsControl::initializations() const {
    return second_.initializations();
}

}  // namespace sdk
