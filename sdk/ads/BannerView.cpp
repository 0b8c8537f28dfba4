/*
 * Forwards each call to the network together with the ad state registered in the constructor; the
 * handle keeps no flags of its own, so copies of it act on the same banner.
 */
#include "sdk/ads/BannerView.h"

#include "sdk/ads/FirstNetworkBackend.h"

namespace sdk {

BannerView::BannerView(FirstNetworkBackend& network, std::string adUnitId, AdSize size, AdPosition position)
    : network_(&network), state_(network.createAd(AdKind::Banner, std::move(adUnitId), size, position)) {}

void BannerView::load(const AdRequest& request) {
    network_->load(*state_, request);
}

void BannerView::hide() {
    network_->setBannerHidden(*state_, true);
}

// Repeating this on a displayed banner counts no further show.
void BannerView::show() {
    network_->setBannerHidden(*state_, false);
}

bool BannerView::isDisplayed() const {
    return network_->isBannerDisplayed(*state_);
}

}  // namespace sdk
