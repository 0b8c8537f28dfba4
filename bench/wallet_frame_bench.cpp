// The wallet's frame in the engine: 42 integer writes, the balance text and a flush of the store,
// on an idle frame and on one where the balance changed. Reports time per frame and the bytes the
// frame sends towards the store's disk (and hands to write calls).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/IoCounters.h"
#include "engine/runtime/Engine.h"
#include "game/registry.h"
#include "game/state/MoneySave.h"

namespace fs = std::filesystem;

namespace {

// A level holding only the wallet object and its balance text.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Wallet", "components": [ { "type": "MoneySave", "Text": "MoneyText" } ],
      "children": [ { "name": "MoneyText", "components": [ { "type": "Text", "text": "0" } ] } ] }
  ]
})";

using bench::IoCounters;

// One run of the engine on a temporary assets folder and data folder, removed afterwards.
class WalletRun {
  public:
    WalletRun() {
        char pattern[] = "/tmp/ks-wallet-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        fs::create_directories(dir_ / "assets" / "scenes");
        std::ofstream(dir_ / "assets" / "scenes" / "WalletOnly.json") << kScene;
        engine::EngineConfig config;
        config.assetsDir = dir_ / "assets";
        config.dataDir = dir_ / "data";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        game::registerTypes(engine_->types());
        if (!engine_->scenes().loadNow("WalletOnly")) return;
        frame();  // start hooks: the wallet loads, then stores every key once
        wallet_ = engine_->world().findAll<game::MoneySave>().front();
    }
    ~WalletRun() {
        engine_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    WalletRun(const WalletRun&) = delete;
    WalletRun& operator=(const WalletRun&) = delete;

    bool ok() const { return wallet_ != nullptr; }
    game::MoneySave& wallet() { return *wallet_; }
    void frame() { engine_->runFrame(1.0f / 60.0f); }

  private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    game::MoneySave* wallet_ = nullptr;
};

void walletFrames(benchmark::State& state, bool changeBalance) {
    WalletRun run;
    if (!run.ok()) {
        state.SkipWithError("the wallet scene did not load");
        return;
    }
    const IoCounters before = IoCounters::read();
    for (auto _ : state) {
        if (changeBalance) run.wallet().pox += 1000;
        run.frame();
    }
    const IoCounters after = IoCounters::read();
    state.counters["disk_bytes_per_frame"] = benchmark::Counter(
        static_cast<double>(after.writeBytes - before.writeBytes), benchmark::Counter::kAvgIterations);
    state.counters["wchar_per_frame"] = benchmark::Counter(static_cast<double>(after.wchar - before.wchar),
                                                           benchmark::Counter::kAvgIterations);
}

void BM_WalletEngineFrameIdle(benchmark::State& state) {
    walletFrames(state, false);
}
void BM_WalletEngineFrameBalanceChanged(benchmark::State& state) {
    walletFrames(state, true);
}

}  // namespace

BENCHMARK(BM_WalletEngineFrameIdle);
BENCHMARK(BM_WalletEngineFrameBalanceChanged)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
