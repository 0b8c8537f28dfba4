// The store on a disk of 64 KB (a tmpfs in a namespace of the test's own), as a nearly full phone or
// laptop leaves it: every flush of a long game is taken while its log stays small, also once the disk has
// no byte left; a store that finds the disk full waits, and writes once there is room.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

constexpr std::size_t kDisk = 64 * 1024;
// The log holds at most four committed pages and its header before it starts over; a page of the log is
// a 4 KB page of the file and 24 bytes of its own.
constexpr std::uintmax_t kLogBound = 32 + 5 * (4096 + 24);

std::uintmax_t sizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

std::string allLines(const engine::Log& log) {
    std::string out;
    for (const auto& line : log.lines()) out += "\n  " + line.text;
    return out;
}

// What a game writes: the wallet's 42 keys, then a payment at a time.
void writeWallet(PrefsStore& store) {
    store.setInt("Int", 0);
    for (int k = 1; k <= 4; ++k) store.setInt("ind" + std::to_string(k), 0);
    store.setInt("aaa", 0);
    for (int n = 1; n <= 36; ++n) store.setInt("aaa" + std::to_string(n), 0);
}

class PrefsStoreSmallDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = temp_.path() / "data";
        fs::create_directories(folder_);
    }
    fs::path file() const { return folder_ / "prefs.sqlite"; }
    fs::path walFile() const { return folder_ / "prefs.sqlite-wal"; }

    tests::TempDir temp_;
    fs::path folder_;
};

TEST_F(PrefsStoreSmallDisk, EveryFlushIsTakenAndTheLogStaysSmallAlsoOnceTheDiskIsFull) {
    const bool made = tests::SmallDisk::run(folder_, kDisk, [&] {
        engine::Log log;
        log.setEcho(false);
        std::int32_t balance = 0;
        std::uintmax_t largestLog = 0;
        auto earn = [&](PrefsStore& store, int times) {
            for (int i = 0; i < times; ++i) {
                balance += 1000;
                store.setInt("Int", balance);
                store.setInt("aaa" + std::to_string(1 + i % 36), 1 + (balance / 1000) % 2);
                ASSERT_TRUE(store.flush()) << "the store refused " << balance << ":" << allLines(log);
                largestLog = std::max(largestLog, sizeOf(walFile()));
            }
        };
        {
            PrefsStore store(file(), log);
            writeWallet(store);
            ASSERT_TRUE(store.flush());
            earn(store, 30);
            EXPECT_LE(largestLog, kLogBound);
            // Not a byte left: the log is written over the space it holds.
            EXPECT_GT(tests::SmallDisk::fill(folder_ / "filler"), 0u);
            earn(store, 50);
        }
        // The disk fills while the log is still short, when the next commit needs a page more than it has.
        fs::remove(folder_ / "filler");
        {
            PrefsStore store(file(), log);
            earn(store, 1);
            EXPECT_GT(tests::SmallDisk::fill(folder_ / "filler"), 0u);
            earn(store, 50);
        }
        EXPECT_LE(largestLog, kLogBound);
        EXPECT_TRUE(log.lines().empty()) << allLines(log);
        EXPECT_EQ(balance, 131000);

        engine::Log readerLog;
        readerLog.setEcho(false);
        const PrefsStore reader(file(), readerLog);
        EXPECT_EQ(reader.getInt("Int"), balance);
    });
    if (!made) GTEST_SKIP() << "no user namespace here to mount a small disk in";
}

TEST_F(PrefsStoreSmallDisk, AStoreThatFindsTheDiskFullKeepsItsValuesAndWritesThemOnceThereIsRoom) {
    const bool made = tests::SmallDisk::run(folder_, kDisk, [&] {
        {
            engine::Log log;
            log.setEcho(false);
            PrefsStore store(file(), log);
            writeWallet(store);
            store.setInt("Int", 3000);
            ASSERT_TRUE(store.flush());
        }
        ASSERT_EQ(sizeOf(walFile()), 0u) << "closed cleanly, the store leaves no log";
        tests::SmallDisk::fill(folder_ / "filler");

        engine::Log log;
        log.setEcho(false);
        PrefsStore store(file(), log);
        EXPECT_EQ(store.getInt("Int"), 3000);
        for (int frame = 1; frame <= 5; ++frame) {
            store.setInt("Int", 3000 + 1000 * frame);
            store.setInt("aaa7", 1);
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(store.pendingCount(), 2u);
        EXPECT_TRUE(log.contains("prefs: cannot write")) << allLines(log);

        fs::remove(folder_ / "filler");
        EXPECT_TRUE(store.flush()) << allLines(log);
        EXPECT_EQ(store.pendingCount(), 0u);
        EXPECT_TRUE(log.contains("works again")) << allLines(log);

        engine::Log readerLog;
        readerLog.setEcho(false);
        const PrefsStore reader(file(), readerLog);
        EXPECT_EQ(reader.getInt("Int"), 8000);
        EXPECT_EQ(reader.getInt("aaa7"), 1);
    });
    if (!made) GTEST_SKIP() << "no user namespace here to mount a small disk in";
}

}  // namespace
