// Kills a writer process at random moments and checks that every flush that returned is on disk.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 6;

std::string keyName(int i) {
    return "k" + std::to_string(i);
}

// The child: raises every key to the next value, flushes, and reports each value whose flush returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd) {
    alarm(30);  // never outlives a parent that died
    engine::Log log;
    log.setEcho(false);
    engine::PrefsStore store(file, log);
    std::int32_t value = store.getInt(keyName(0));
    for (;;) {
        ++value;
        for (int k = 0; k < kKeys; ++k) store.setInt(keyName(k), value);
        if (store.flush() && write(reportFd, &value, sizeof value) != sizeof value) _exit(3);
    }
}

}  // namespace

TEST(PrefsStoreCrash, EveryReturnedFlushSurvivesAKill) {
    char pattern[] = "/tmp/ks-prefs-crash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "prefs.sqlite";

    std::mt19937 random(20240607);
    // Mostly kills in the middle of flushing; sometimes at once, while the child is still opening.
    std::uniform_int_distribution<int> delayUs(0, 25000);
    std::bernoulli_distribution early(0.15);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);

    std::int32_t confirmed = 0;  // the highest value any killed child reported as flushed
    int iterations = 0;
    int reports = 0;
    while (std::chrono::steady_clock::now() < deadline && iterations < 400) {
        ++iterations;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        std::int32_t value = 0;
        if (early(random)) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random) / 50));
        } else {
            // Its first flush first, however busy the machine: the kill then lands among later ones.
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 10000) == 1 && read(fds[0], &value, sizeof value) == sizeof value) {
                confirmed = std::max(confirmed, value);
                ++reports;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;

        while (read(fds[0], &value, sizeof value) == sizeof value) {
            confirmed = std::max(confirmed, value);
            ++reports;
        }
        close(fds[0]);

        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(file, log);
        for (const auto& line : log.lines()) ADD_FAILURE() << "iteration " << iterations << ": " << line.text;
        const std::int32_t first = store.getInt(keyName(0));
        EXPECT_GE(first, confirmed) << "iteration " << iterations << " lost a flushed value";
        for (int k = 1; k < kKeys; ++k) {
            // One transaction per flush: the keys never disagree.
            EXPECT_EQ(store.getInt(keyName(k)), first) << "iteration " << iterations << ", key " << k;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(reports, iterations / 2) << "the writers hardly flushed; the test proved little";
    std::error_code ec;
    fs::remove_all(dir, ec);
}
