/*
 * Gathers entries in a builder whose build() copies them, so it can be extended and built again.
 */
#include "sdk/ads/AdRequest.h"

namespace sdk {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    return AdRequest(testDevices_);
}

}  // namespace sdk
