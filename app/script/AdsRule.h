#pragma once
// One `ads` line of a playtest script: what the ad network stand-ins have available from that
// line on, or the person closing the ad on screen. Parsed here, applied through the stand-ins'
// control surface.

#include <span>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {
class AdsControl;
}

namespace app {

struct AdsRule {
    enum class Action { SetAvailability, SetResult, SetSupported, Close };

    Action action = Action::Close;
    sdk::AdKind kind = sdk::AdKind::Interstitial;
    sdk::Availability availability = sdk::Availability::None;
    sdk::ShowResult result = sdk::ShowResult::Finished;
    bool supported = true;

    // `words` are the words after "ads", e.g. {"placement", "default", "ready"}. A wrong line is
    // a ScriptError that says why.
    static AdsRule parse(std::span<const std::string> words);
    // A close with no ad on screen is a ScriptError.
    void apply(sdk::AdsControl& ads) const;
};

}  // namespace app
