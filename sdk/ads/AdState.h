#pragma once
// The state of one first-network ad, shared by its handle and the platform; guarded by the platform's lock.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace sdk::detail {

enum class LoadState { Idle, Pending, Loaded };

struct AdState {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    LoadState load = LoadState::Idle;
    // Under the timed fill: when the pending load completes.
    std::optional<AdTime> dueAt;
    bool destroyed = false;
    // Banners only.
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool hidden = false;
    bool displayed = false;
    std::vector<std::pair<HandlerId, ClosedHandler>> closedHandlers;
    std::vector<std::pair<HandlerId, RewardedHandler>> rewardedHandlers;
};

}  // namespace sdk::detail
