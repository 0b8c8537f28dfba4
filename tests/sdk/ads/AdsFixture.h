#pragma once
// A fresh pair of ad networks per test (`platform`; `ads` is its control surface), a hand-driven clock, and a
// main-thread queue that the test drains.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/ManualAdClock.h"

namespace sdk::test {

// Stands in for the engine's dispatcher: tasks wait until the test's thread runs them.
class MainQueue {
  public:
    MainThreadPost poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }
    int runAll() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
        return static_cast<int>(tasks.size());
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// One first-network ad of any kind behind the same calls, so that one table covers every kind.
// "Loaded" of a banner is whether it is on screen.
class AnyAd {
  public:
    AnyAd(AdsPlatform& ads, AdKind kind) : kind_(kind) {
        if (kind == AdKind::Interstitial) {
            interstitial_.emplace(ads.firstNetwork(), "interstitial-unit");
        } else if (kind == AdKind::Banner) {
            banner_.emplace(ads.firstNetwork(), "banner-unit", kBannerSize, AdPosition::Top);
        } else {
            rewarded_ = &ads.rewardBasedVideo();
        }
    }
    void load(const AdRequest& request) {
        if (interstitial_) interstitial_->load(request);
        if (banner_) banner_->load(request);
        if (rewarded_) rewarded_->load(request, "rewarded-unit");
    }
    bool loaded() const {
        if (interstitial_) return interstitial_->isLoaded();
        if (banner_) return banner_->isDisplayed();
        return rewarded_->isLoaded();
    }
    void show() {
        if (interstitial_) interstitial_->show();
        if (rewarded_) rewarded_->show();
    }
    HandlerId addClosedHandler(ClosedHandler handler) {
        return interstitial_ ? interstitial_->addClosedHandler(std::move(handler))
                             : rewarded_->addClosedHandler(std::move(handler));
    }
    AdKind kind() const { return kind_; }

  private:
    AdKind kind_;
    std::optional<InterstitialAd> interstitial_;
    std::optional<BannerView> banner_;
    RewardBasedVideoAd* rewarded_ = nullptr;
};

inline std::string kindName(const ::testing::TestParamInfo<AdKind>& info) {
    return adKindName(info.param);
}

}  // namespace sdk::test

namespace sdk {
// Readable parameters in test output.
inline void PrintTo(AdKind kind, std::ostream* os) {
    *os << adKindName(kind);
}
}  // namespace sdk

namespace sdk::test {

class AdsFixture : public ::testing::Test {
  protected:
    AdsFixture() {
        log.setEcho(false);
        make(AdsConfig::scripted());
    }

    void make(AdsConfig config) {
        ads = nullptr;
        platform.reset();
        config.clock = clock.source();
        platform = std::make_unique<AdsPlatform>(log, main.poster(), std::move(config));
        ads = &platform->control();
    }

    // The request the game builds: the emulator marker, then a one-character control id.
    static AdRequest request() {
        return AdRequest::Builder()
            .addTestDevice(std::string(AdRequest::kTestDeviceSimulator))
            .addTestDevice("\x10")
            .build();
    }

    // What the engine does once per frame.
    void frame() {
        ads->sync();
        main.runAll();
    }

    int requestsOf(AdKind kind) const {
        int n = 0;
        for (const auto& r : ads->requests()) n += r.kind == kind ? 1 : 0;
        return n;
    }

    void setAll(Availability availability) {
        for (int i = 0; i < kAdKindCount; ++i) ads->setAvailability(static_cast<AdKind>(i), availability);
    }

    engine::Log log;
    ManualAdClock clock;
    MainQueue main;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::unique_ptr<AdsPlatform> platform;  // last: goes before what it uses
    AdsControl* ads = nullptr;              // the control surface of `platform`
};

}  // namespace sdk::test
