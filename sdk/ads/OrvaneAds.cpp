#include "sdk/ads/OrvaneAds.h"

#include "sdk/ads/AdsPlatform.h"

namespace sdk {

bool OrvaneAds::isSupported() const {
    return platform_.orvaneSupported();
}

void OrvaneAds::initialize(std::string gameId, bool testMode) {
    platform_.orvaneInitialize(std::move(gameId), testMode);
}

bool OrvaneAds::isInitialized() const {
    return platform_.orvaneInitialized();
}

bool OrvaneAds::isReady() const {
    return platform_.placementReady("");
}

bool OrvaneAds::isReady(std::string_view placementId) const {
    return platform_.placementReady(placementId);
}

void OrvaneAds::show() {
    platform_.showPlacement("", {});
}

void OrvaneAds::show(std::string_view placementId) {
    platform_.showPlacement(placementId, {});
}

void OrvaneAds::show(std::string_view placementId, ShowOptions options) {
    platform_.showPlacement(placementId, std::move(options));
}

}  // namespace sdk
