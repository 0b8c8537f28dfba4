#pragma once
// A handle to a first-network banner view; the view itself stays on screen after its handles go.

#include <memory>
#include <string>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdState.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

class FirstNetworkBackend;

class BannerView {
  public:
    BannerView(FirstNetworkBackend& network, std::string adUnitId, AdSize size, AdPosition position);

    // A loaded banner displays itself at once unless it is hidden; each display counts as a show.
    void load(const AdRequest& request);
    void hide();
    // Displays a loaded banner again; before its load it only undoes an earlier hide().
    void show();
    bool isDisplayed() const;

  private:
    FirstNetworkBackend* network_;
    std::shared_ptr<detail::AdState> state_;
};

}  // namespace sdk
