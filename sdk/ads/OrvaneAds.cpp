/*
 * Hands every call on to the second network's backend and keeps nothing but a reference to it, so
 * each answer reflects the backend's state at that moment.
 */
#include "sdk/ads/OrvaneAds.h"

#include "sdk/ads/SecondNetworkBackend.h"

namespace sdk {

bool OrvaneAds::isSupported() const {
    return backend_.supported();
}

void OrvaneAds::initialize(std::string gameId, bool testMode) {
    backend_.initialize(std::move(gameId), testMode);
}

bool OrvaneAds::isInitialized() const {
    return backend_.initialized();
}

bool OrvaneAds::isReady() const {
    return backend_.ready("");
}

bool OrvaneAds::isReady(std::string_view placementId) const {
    return backend_.ready(placementId);
}

// The three forms end in the same backend call; the two without options pass default ones.
void OrvaneAds::show() {
    backend_.show("", {});
}

void OrvaneAds::show(std::string_view placementId) {
    backend_.show(placementId, {});
}

void OrvaneAds::show(std::string_view placementId, ShowOptions options) {
    backend_.show(placementId, std::move(options));
}

}  // namespace sdk
