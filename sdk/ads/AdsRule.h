#pragma once
// One `ads` line of a playtest script, parsed: what the networks have available from that line on.

#include <optional>
#include <span>
#include <string>

#include "sdk/ads/AdTypes.h"

namespace sdk {

struct AdsRule {
    enum class Action { SetAvailability, SetResult, SetSupported, Close };

    Action action = Action::Close;
    AdKind kind = AdKind::Interstitial;
    Availability availability = Availability::None;
    ShowResult result = ShowResult::Finished;
    bool supported = true;

    // `words` are the words after "ads", e.g. {"placement", "default", "ready"}. On a wrong line
    // returns nothing and says why in `error`.
    static std::optional<AdsRule> parse(std::span<const std::string> words, std::string& error);
};

}  // namespace sdk
