#pragma once
// Start-up settings of the ad network stand-ins: the fill of play, or the rule-driven fill of scripts.

#include <chrono>
#include <cstdint>

#include "sdk/ads/AdTypes.h"

namespace sdk {

struct AdsConfig {
    // What every kind has available until a rule changes it.
    Availability initial = Availability::Fill;
    // Under `Fill`: how long a first-network load takes, and how long a placement takes to become
    // ready after initialisation or after its previous show closed.
    std::chrono::milliseconds fillDelay{1000};
    // Under `Fill`: the share of first-network loads that get an ad at all; the rest stay not
    // loaded, as an unfilled request does. Drawn from a generator seeded with `seed`.
    double fillRate = 1.0;
    std::uint32_t seed = 1;
    // How long the placement that cannot be skipped ("rewardedVideo") plays before a person may close it.
    std::chrono::milliseconds unskippableLength{5000};
    // Whether the second network supports the platform, until a rule changes it.
    bool supported = true;
    AdClock clock;

    AdTime now() const { return clock ? clock() : std::chrono::steady_clock::now(); }

    // Play: everything fills after the delay.
    static AdsConfig play(std::uint32_t seed = 1) {
        AdsConfig config;
        config.seed = seed;
        return config;
    }
    // Scripted runs: nothing is available until the script's rules say so.
    static AdsConfig scripted() {
        AdsConfig config;
        config.initial = Availability::None;
        return config;
    }
};

}  // namespace sdk
