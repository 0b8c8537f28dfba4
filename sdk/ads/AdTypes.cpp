/*
 * Maps each ad kind to its fixed name for the show counts text; a value outside the enum gives
 * "?".
 */
#include "sdk/ads/AdTypes.h"

namespace sdk {

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::DefaultPlacement:
            return "default";
        case AdKind::RewardedVideoPlacement:
            return "rewardedVideo";
        case AdKind::Banner:
            return "banner";
    }
    return "?";
}

}  // namespace sdk
