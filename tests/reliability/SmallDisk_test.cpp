// The real game with its data folder on a disk of 64 KB (a tmpfs in a namespace of the test's own): it
// keeps everything a player earns, also once the disk has filled up while it plays.

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SmallDisk, TheGameKeepsEveryRewardOnA64KBDiskThatFillsWhileItPlays) {
    tests::TempDir temp;
    const fs::path dataDir = temp.path() / "data";
    fs::create_directories(dataDir);
    // Each reward is reported many times over: more than the pipe to the test holds, so the game waits
    // for the test to read, and the disk fills while it plays, whatever its speed.
    constexpr int kRewards = 30;
    constexpr int kReports = 300;
    std::string script = "frames 1\n";
    for (int i = 0; i < kRewards; ++i) {
        script += "call Ad Ad RewardCode\nrun 0.7\n";
        for (int r = 0; r < kReports; ++r) script += "print field Wallet MoneySave pox\n";
    }
    std::ofstream(temp.path() / "rewards.play") << script;

    const bool made = tests::SmallDisk::run(dataDir, 64 * 1024, [&] {
        tests::GameProcess game(KS_GAME, dataDir, "ToHome1", temp.path() / "rewards.play",
                                temp.path() / "game.log");
        // A few rewards in, something else takes the disk's last byte (if the game left any).
        game.readLines(5 * kReports, Clock::now() + std::chrono::seconds(60));
        ASSERT_LT(game.lines().size(), 20u * kReports) << "the game ran ahead";
        tests::SmallDisk::fill(dataDir / "filler");
        struct statvfs disk {};
        ASSERT_EQ(statvfs(dataDir.c_str(), &disk), 0);
        EXPECT_EQ(disk.f_bavail, 0u) << "the disk is not full";
        game.readToEnd();
        const int status = game.stop(false);
        const std::string log = readFile(temp.path() / "game.log");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << log;
        EXPECT_EQ(log.find("prefs:"), std::string::npos) << log;
        ASSERT_EQ(game.lines().size(), std::size_t{kRewards} * kReports);
        EXPECT_EQ(game.lines().back(), "field Wallet.MoneySave.pox = " + std::to_string(1000 * kRewards));

        engine::Log storeLog;
        storeLog.setEcho(false);
        const engine::PrefsStore store(dataDir / "prefs.sqlite", storeLog);
        EXPECT_EQ(store.getInt("Int"), 1000 * kRewards);
    });
    if (!made) GTEST_SKIP() << "no user namespace here to mount a small disk in";
}
