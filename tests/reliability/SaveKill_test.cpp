// Runs the real game on a script that saves again and again, kills it with SIGKILL at random
// moments, and checks that the save file is always one whole save (the last one reported, or the
// one after it) and that the unfinished temporary files of killed saves do not pile up: a run
// removes those of earlier runs when its save system starts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/IoError.h"
#include "game/state/PlayerDataCodec.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using tests::GameProcess;

constexpr int kSavesPerRun = 500;

// Run `run` sets x to its number and saves with the heading 1, 2, ..., reporting each save.
std::string script(int run) {
    std::ostringstream out;
    out << "frames 1\nset SaveSystem SaveSystem pos " << run << " 0 0\n";
    for (int i = 1; i <= kSavesPerRun; ++i) {
        out << "set SaveSystem SaveSystem rot " << i << "\ncall SaveSystem SaveSystem Save\n"
            << "print field SaveSystem SaveSystem rot\n";
    }
    return out.str();
}

std::vector<std::string> temporaries(const fs::path& dataDir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".playerInfo.dat.tmp-")) names.push_back(name);
    }
    return names;
}

std::string readLog(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(SaveKill, TheSaveFileIsAlwaysWholeAndKilledSavesLeaveAtMostOneTemporary) {
    tests::TempDir temp;
    const fs::path dataDir = temp.path() / "data";
    const fs::path scriptFile = temp.path() / "saves.play";
    const fs::path logFile = temp.path() / "game.log";
    fs::create_directories(dataDir);

    std::mt19937 random(20260612);
    std::uniform_int_distribution<std::size_t> savesBeforeKill(0, 40);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::bernoulli_distribution early(0.15);
    const auto deadline = Clock::now() + std::chrono::seconds(15);

    // What the file held after the previous run: (run, heading).
    std::optional<std::pair<int, int>> last;
    int runs = 0, kills = 0, leftBehind = 0;
    while (Clock::now() < deadline && kills < 200) {
        ++runs;
        SCOPED_TRACE("run " + std::to_string(runs));
        { std::ofstream(scriptFile, std::ios::trunc) << script(runs); }
        GameProcess game(KS_GAME, dataDir, "ToMenu", scriptFile, logFile);
        if (!early(random)) game.readLines(savesBeforeKill(random), Clock::now() + std::chrono::seconds(5));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        const int status = game.stop(true);
        if (WIFSIGNALED(status)) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ":\n"
                                                                       << readLog(logFile);
        }

        // The earlier runs' temporaries are gone; this run's killed save may have left one.
        const auto left = temporaries(dataDir);
        ASSERT_LE(left.size(), 1u) << left.size() << " temporaries, e.g. " << left.front();
        leftBehind += static_cast<int>(left.size());

        // The file is the last reported save or the one after it; with none reported, what the
        // earlier run left or this run's first save.
        const int reported = static_cast<int>(game.lines().size());
        std::optional<std::pair<int, int>> held;
        if (fs::exists(dataDir / "playerInfo.dat")) {
            std::ifstream in(dataDir / "playerInfo.dat", std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            try {
                const game::PlayerData data = game::PlayerDataCodec::decode(bytes);
                held = std::pair{static_cast<int>(data.x), static_cast<int>(data.r)};
            } catch (const engine::IoError& e) {
                FAIL() << "the save file is damaged: " << e.what();
            }
        }
        const std::pair<int, int> confirmed{runs, reported}, next{runs, reported + 1};
        if (reported > 0) {
            ASSERT_TRUE(held == confirmed || held == next)
                << "after " << reported << " saves the file holds run " << (held ? held->first : -1)
                << " heading " << (held ? held->second : -1);
        } else {
            ASSERT_TRUE(held == last || held == next);
        }
        last = held;
    }
    RecordProperty("runs", runs);
    RecordProperty("kills", kills);
    RecordProperty("temporaries_left_by_kills", leftBehind);
    EXPECT_GT(kills, runs / 2) << "the game mostly ended before it was killed";

    // A run that starts and ends normally leaves none.
    { std::ofstream(scriptFile, std::ios::trunc) << "frames 1\n"; }
    GameProcess clean(KS_GAME, dataDir, "ToMenu", scriptFile, logFile);
    ASSERT_EQ(clean.stop(false), 0) << readLog(logFile);
    EXPECT_TRUE(temporaries(dataDir).empty());
}
