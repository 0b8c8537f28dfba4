#pragma once
// A clock that only moves when told to, for tests and for runs whose time is simulated frame by frame.

#include <atomic>
#include <chrono>

#include "sdk/ads/AdTypes.h"

namespace sdk {

class ManualAdClock {
  public:
    AdTime now() const { return AdTime(AdTime::duration(ticks_.load())); }
    void advance(AdTime::duration by) { ticks_.fetch_add(by.count()); }
    // A source for AdsConfig::clock; this clock must outlive whatever reads it.
    AdClock source() const {
        return [this] { return now(); };
    }

  private:
    // Atomic because the SDK thread reads it while the main thread advances it.
    std::atomic<AdTime::rep> ticks_{0};
};

}  // namespace sdk
