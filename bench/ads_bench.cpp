// The ad stand-ins' cost to a frame: the per-frame sync, and a close whose handler reloads.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/ads/AdsPlatform.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"

namespace {

sdk::AdRequest gameRequest() {
    return sdk::AdRequest::Builder().addTestDevice("SIMULATOR").addTestDevice("\x10").build();
}

struct Setup {
    Setup() { log.setEcho(false); }
    engine::Log log;
    std::vector<std::function<void()>> posted;
    sdk::AdsPlatform ads{log, [this](std::function<void()> task) { posted.push_back(std::move(task)); },
                         sdk::AdsConfig::play()};
};

// What every frame pays: a sync with nothing raised, over the ads a gameplay scene holds.
void BM_SyncIdle(benchmark::State& state) {
    Setup s;
    sdk::InterstitialAd interstitial(s.ads.firstNetwork(), "inter");
    interstitial.load(gameRequest());
    s.ads.rewardBasedVideo().load(gameRequest(), "reward");
    sdk::BannerView banner(s.ads.firstNetwork(), "banner", sdk::kBannerSize, sdk::AdPosition::Top);
    banner.load(gameRequest());
    for (auto _ : state) s.ads.control().sync();
}
BENCHMARK(BM_SyncIdle);

// A person closes an interstitial whose closed handler reloads it: the round trip through the SDK thread.
void BM_CloseAndReload(benchmark::State& state) {
    Setup s;
    s.ads.control().setAvailability(sdk::AdKind::Interstitial, sdk::Availability::Available);
    sdk::InterstitialAd interstitial(s.ads.firstNetwork(), "inter");
    interstitial.addClosedHandler([&](const sdk::AdEventArgs&) { interstitial.load(gameRequest()); });
    interstitial.load(gameRequest());
    for (auto _ : state) {
        interstitial.show();
        s.ads.control().close();
        s.ads.control().sync();
    }
    if (!interstitial.isLoaded()) state.SkipWithError("the handler did not reload");
}
BENCHMARK(BM_CloseAndReload);

}  // namespace
BENCHMARK_MAIN();
