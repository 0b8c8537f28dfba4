// Runs the real game on a script that keeps changing the wallet, kills it with SIGKILL at random
// moments, and checks that the store file opens and holds every value whose flush was reported.
// Then starts the game again on the same folder, from what it kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using tests::GameProcess;

constexpr int kSlots = 37;

// What the wallet holds: the balance and the collected flags.
struct WalletState {
    std::int32_t pox = 0;
    std::array<std::int32_t, kSlots> sum{};
    friend bool operator==(const WalletState&, const WalletState&) = default;
};

std::string describe(const WalletState& s) {
    std::string out = "pox " + std::to_string(s.pox) + ", slots set:";
    for (int i = 0; i < kSlots; ++i) {
        if (s.sum[i] != 0)
            out += " " + std::to_string(i) + (s.sum[i] == 1 ? "" : "=" + std::to_string(s.sum[i]));
    }
    return out;
}

std::string slotKey(int slot) {
    return slot == 0 ? "aaa" : "aaa" + std::to_string(slot);
}

// A script of steps, each ending in one report line once its change has been flushed, and the
// state the store holds after each step (states[0] is the state the run starts from).
struct Script {
    std::string text;
    std::vector<WalletState> states;
};

Script makeScript(const WalletState& from, int steps, std::mt19937& random) {
    Script script;
    script.states.push_back(from);
    std::ostringstream out;
    // The first scene's start hooks (the wallet's load) run in the first frame.
    out << "frames 1\n";
    const char* report = "print field Wallet MoneySave pox\n";
    for (int i = 0; i < steps; ++i) {
        WalletState next = script.states.back();
        std::vector<int> open;
        for (int s = 0; s < kSlots; ++s) {
            if (next.sum[s] == 0) open.push_back(s);
        }
        if (std::bernoulli_distribution(0.4)(random)) {
            // A reward: paid 0.6 s later, flushed in the frame after that.
            out << "call Ad Ad RewardCode\nrun 0.7\n" << report;
            next.pox += 1000;
        } else if (!open.empty()) {
            // A pickup: its flag and the balance change in the same frame, so they are flushed together.
            const int slot = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random)];
            next.sum[slot] = 1;
            next.pox += 1000;
            out << "set Wallet MoneySave sum[" << slot << "] 1\nset Wallet MoneySave pox " << next.pox
                << "\nframes 1\n"
                << report;
        } else {
            // Every pickup collected: clear them all in one frame, so the flags can be collected again.
            for (int s = 0; s < kSlots; ++s) out << "set Wallet MoneySave sum[" << s << "] 0\n";
            next.sum.fill(0);
            out << "frames 1\n" << report;
        }
        script.states.push_back(next);
    }
    script.text = out.str();
    return script;
}

// One run of the game, its stdout on a pipe and its log in a file.

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(WalletKill, EveryReportedFlushSurvivesSigkillAndTheGameGoesOnFromIt) {
    tests::TempDir temp;
    const fs::path dataDir = temp.path() / "data";
    const fs::path scriptFile = temp.path() / "steps.play";
    const fs::path logFile = temp.path() / "game.log";
    fs::create_directories(dataDir);

    std::mt19937 random(20260611);
    // Mostly after some reports, at any point of the next step; sometimes while the game starts.
    std::uniform_int_distribution<std::size_t> reportsBeforeKill(0, 30);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::bernoulli_distribution early(0.15);
    const auto deadline = Clock::now() + std::chrono::seconds(10);

    WalletState state;
    int runs = 0, kills = 0, reports = 0, flushedUnreported = 0;
    while (Clock::now() < deadline && runs < 500) {
        ++runs;
        SCOPED_TRACE("run " + std::to_string(runs) + " from " + describe(state));
        const Script script = makeScript(state, 2000, random);
        { std::ofstream(scriptFile, std::ios::binary | std::ios::trunc) << script.text; }

        GameProcess game(KS_GAME, dataDir, "ToHome1", scriptFile, logFile);
        if (!early(random)) game.readLines(reportsBeforeKill(random), Clock::now() + std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        const int status = game.stop(true);
        if (WIFSIGNALED(status)) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the game failed, status " << status << ":\n"
                << readFile(logFile);
        }

        // Every report names a step whose flush returned, and its balance is the one the step made.
        const std::size_t reported = game.lines().size();
        ASSERT_LT(reported, script.states.size()) << "more reports than steps";
        for (std::size_t i = 0; i < reported; ++i) {
            ASSERT_EQ(game.lines()[i],
                      "field Wallet.MoneySave.pox = " + std::to_string(script.states[i + 1].pox))
                << "report " << i;
        }
        reports += static_cast<int>(reported);

        WalletState stored;
        {
            engine::Log log;
            log.setEcho(false);
            engine::PrefsStore store(dataDir / "prefs.sqlite", log);
            for (const auto& line : log.lines())
                ADD_FAILURE() << "the store did not open cleanly: " << line.text;
            stored.pox = store.getInt("Int");
            for (int s = 0; s < kSlots; ++s) stored.sum[s] = store.getInt(slotKey(s));
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(store.getInt("ind" + std::to_string(k)), 0);
        }
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos)
                << "the store was moved aside: " << entry.path();
        }

        // The last reported step is on disk, or the one after it, whose flush may have returned just
        // before the kill; a flush is one transaction, so nothing in between.
        const WalletState& confirmed = script.states[reported];
        const bool next = reported + 1 < script.states.size() && stored == script.states[reported + 1];
        ASSERT_TRUE(stored == confirmed || next)
            << "after " << reported << " reports the store holds " << describe(stored)
            << "\nreported: " << describe(confirmed) << "\n"
            << readFile(logFile);
        flushedUnreported += next && !(stored == confirmed) ? 1 : 0;
        state = stored;
    }
    RecordProperty("runs", runs);
    RecordProperty("kills", kills);
    RecordProperty("reports", reports);
    RecordProperty("flushed_unreported", flushedUnreported);
    EXPECT_GT(kills, runs / 2) << "the game mostly ended before it was killed";
    EXPECT_GT(reports, runs) << "the runs hardly reported anything; the test proved little";
}
