// The wallet's per-frame work at store level: 42 integer writes and one flush.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/IoCounters.h"
#include "engine/prefs/PrefsStore.h"

namespace {

// The wallet's keys in the order it writes them.
std::array<std::string, 42> walletKeys() {
    // The size must match the names filled in below, since `keys[n++]` is unchecked: 4 + 1 + 36 +
    // 1 = 42.
    std::array<std::string, 42> keys;
    std::size_t n = 0;
    for (int i = 1; i <= 4; ++i) keys[n++] = "ind" + std::to_string(i);
    keys[n++] = "aaa";
    for (int i = 1; i <= 36; ++i) keys[n++] = "aaa" + std::to_string(i);
    // Stays last: walletFrames writes the balance through `keys.back()`.
    keys[n++] = "Int";
    return keys;
}

using bench::IoCounters;

void walletFrames(benchmark::State& state, bool changeBalance) {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/ks-prefs-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        // Declared before the store, so it is destroyed after it; both are gone before the folder
        // is removed.
        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(dir / "prefs.sqlite", log);
        const auto keys = walletKeys();
        std::int32_t balance = 0;
        // Stores every key once up front, so creating them is not counted in the frames.
        for (const auto& key : keys) store.setInt(key, 0);
        store.flush();

        const IoCounters before = IoCounters::read();
        for (auto _ : state) {
            if (changeBalance) balance += 1000;
            // Stops one short of the end: indices 0 to 40 get the same 0 again, and index 41 gets
            // the balance (1000, 2000, ... when it changes, otherwise 0).
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) store.setInt(keys[i], 0);
            store.setInt(keys.back(), balance);
            benchmark::DoNotOptimize(store.flush());
        }
        const IoCounters after = IoCounters::read();
        // kAvgIterations divides the whole loop's growth by the number of frames.
        state.counters["wchar_per_frame"] = benchmark::Counter(
            static_cast<double>(after.wchar - before.wchar), benchmark::Counter::kAvgIterations);
        state.counters["disk_bytes_per_frame"] = benchmark::Counter(
            static_cast<double>(after.writeBytes - before.writeBytes), benchmark::Counter::kAvgIterations);
    }
    // With an error code, a failed cleanup does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_WalletFrameIdle(benchmark::State& state) {
    walletFrames(state, false);
}
void BM_WalletFrameOneChange(benchmark::State& state) {
    walletFrames(state, true);
}

}  // namespace

BENCHMARK(BM_WalletFrameIdle);
BENCHMARK(BM_WalletFrameOneChange)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
