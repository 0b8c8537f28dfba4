#include "sdk/ads/BannerView.h"

#include "sdk/ads/AdsPlatform.h"

namespace sdk {

BannerView::BannerView(AdsPlatform& platform, std::string adUnitId, AdSize size, AdPosition position)
    : platform_(&platform), state_(platform.createAd(AdKind::Banner, std::move(adUnitId), size, position)) {}

void BannerView::load(const AdRequest& request) {
    platform_->load(*state_, request);
}

void BannerView::hide() {
    platform_->setBannerHidden(*state_, true);
}

void BannerView::show() {
    platform_->setBannerHidden(*state_, false);
}

bool BannerView::isDisplayed() const {
    return platform_->isBannerDisplayed(*state_);
}

}  // namespace sdk
