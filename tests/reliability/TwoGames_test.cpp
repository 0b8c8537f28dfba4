// Two games started on one data folder would each write their own balance over the other's: the second
// one says so and stops before it touches anything, while the first plays on and keeps all it earns.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tests::GameProcess;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(TwoGames, TheSecondOnAFolderInUseSaysSoAndStopsWhileTheFirstPlaysOnAndKeepsItsEarnings) {
    tests::TempDir temp;
    const fs::path dataDir = temp.path() / "data";
    fs::create_directories(dataDir);

    // The first game earns 1000 a step and reports each step many times over: its output is more than
    // the pipe to the test holds, so it cannot end before the test has read it, whatever the speed.
    constexpr int kSteps = 10;
    std::string first = "frames 1\nprint field Wallet MoneySave pox\n";
    for (int step = 1; step <= kSteps; ++step) {
        first += "call Ad Ad RewardCode\nrun 0.7\n";
        for (int i = 0; i < 1000; ++i) first += "print field Wallet MoneySave pox\n";
    }
    writeFile(temp.path() / "first.play", first);
    // The second would earn too, and so write its own balance over the first's.
    writeFile(temp.path() / "second.play",
              "frames 1\ncall Ad Ad RewardCode\nrun 0.7\nprint field Wallet MoneySave pox\n");

    GameProcess playing(KS_GAME, dataDir, "ToHome1", temp.path() / "first.play", temp.path() / "first.log");
    playing.readLines(1, Clock::now() + std::chrono::seconds(60));
    ASSERT_FALSE(playing.lines().empty()) << readFile(temp.path() / "first.log");
    ASSERT_EQ(playing.lines()[0], "field Wallet.MoneySave.pox = 0");

    GameProcess second(KS_GAME, dataDir, "ToHome1", temp.path() / "second.play", temp.path() / "second.log");
    EXPECT_EQ(exitStatus(second.stop(false)), 2);
    const std::string said = readFile(temp.path() / "second.log");
    EXPECT_NE(said.find("kestrune2: another game is playing in the data folder " + dataDir.string() +
                        " (process " + std::to_string(playing.pid()) + ")"),
              std::string::npos)
        << said;
    EXPECT_TRUE(second.lines().empty()) << "the second game played";

    playing.readToEnd();  // before waiting for it: it may be waiting for the test to read
    ASSERT_EQ(exitStatus(playing.stop(false)), 0) << readFile(temp.path() / "first.log");
    ASSERT_EQ(playing.lines().size(), 1u + 1000u * kSteps);
    EXPECT_EQ(playing.lines().back(), "field Wallet.MoneySave.pox = " + std::to_string(1000 * kSteps));
    {
        engine::Log log;
        log.setEcho(false);
        const engine::PrefsStore store(dataDir / "prefs.sqlite", log);
        EXPECT_EQ(store.getInt("Int"), 1000 * kSteps);
    }

    // Once the first has ended, the folder is free again.
    GameProcess next(KS_GAME, dataDir, "ToHome1", temp.path() / "second.play", temp.path() / "next.log");
    EXPECT_EQ(exitStatus(next.stop(false)), 0) << readFile(temp.path() / "next.log");
    ASSERT_EQ(next.lines().size(), 1u);
    EXPECT_EQ(next.lines()[0], "field Wallet.MoneySave.pox = " + std::to_string(1000 * kSteps + 1000));
}
