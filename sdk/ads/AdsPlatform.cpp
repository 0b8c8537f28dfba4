/*
 * Builds one run's ad services around a shared worker and screen, then stops that worker before
 * they are destroyed. Both arguments that can be wrong are checked during construction, so a bad
 * one throws and no platform comes into being.
 */
#include "sdk/ads/AdsPlatform.h"

#include <stdexcept>

namespace sdk {

namespace {

MainThreadPost requirePost(MainThreadPost post) {
    if (!post) throw std::invalid_argument("the ad networks need a main-thread dispatcher");
    return post;
}

AdsConfig checked(AdsConfig config) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(config.fillRate >= 0.0 && config.fillRate <= 1.0)) {
        throw std::invalid_argument("ad fill rate must lie in [0, 1]");
    }
    if (config.fillDelay.count() < 0 || config.unskippableLength.count() < 0) {
        throw std::invalid_argument("ad delays must not be negative");
    }
    return config;
}

}  // namespace

AdsPlatform::AdsPlatform(engine::Log& log, MainThreadPost post, AdsConfig config)
    : config_(checked(std::move(config))),
      worker_(log),
      first_(log, config_, worker_, screen_),
      second_(log, config_, requirePost(std::move(post)), worker_, screen_),
      control_(config_, worker_, screen_, first_, second_) {}

AdsPlatform::~AdsPlatform() {
    worker_.stop();
}

}  // namespace sdk
