/*
 * Checks that AtomicFile replaces a file as a whole or not at all, and that it clears up after
 * writes that died. A write goes to a hidden temporary beside the target, locked while in use,
 * which is then renamed over the target. The tests therefore look both at the target's content and
 * at the folder's entries, and two of them run writers in step with a cleaner or a reader on
 * another thread.
 */
#include "engine/io/AtomicFile.h"

#include "engine/io/FileReader.h"
#include "engine/io/IoError.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

using engine::AtomicFile;
using engine::FileReader;
using engine::IoError;
using testing::ElementsAre;
using testing::HasSubstr;
using tests::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Byte i is seed + 31 * i, cut to 8 bits: seed 1 gives 1, 32, 63 and so on. Byte 0 is the seed
// itself, which lets a reader rebuild the whole expected content from the first byte it sees.
Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31);
    return bytes;
}

Bytes contentOf(const std::filesystem::path& path) {
    return FileReader::read(path, 1 << 24);
}

// Turns the outcome into text: the message of an IoError, or "(written)", which contains none of
// the texts the tests look for, so an unexpected success fails them. Other exceptions are not
// caught.
std::string failure(const std::filesystem::path& path, const Bytes& bytes) {
    try {
        AtomicFile::write(path, bytes);
    } catch (const IoError& e) {
        return e.what();
    }
    return "(written)";
}

TEST(AtomicFile, CreatesAndReplacesLeavingNothingElse) {
    TempDir dir;
    const auto path = dir.path() / "playerInfo.dat";
    AtomicFile::write(path, pattern(1000, 1));
    EXPECT_EQ(contentOf(path), pattern(1000, 1));
    AtomicFile::write(path, pattern(10, 2));  // shorter: nothing of the old content may remain
    EXPECT_EQ(contentOf(path), pattern(10, 2));
    AtomicFile::write(path, {});
    EXPECT_EQ(contentOf(path), Bytes{});
    EXPECT_THAT(dir.entries(), ElementsAre("playerInfo.dat"));
}

TEST(AtomicFile, FailsWithPathAndReasonWhenTheFolderIsNoFolder) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    const auto path = dir.path() / "file" / "playerInfo.dat";
    const std::string message = failure(path, pattern(10, 1));
    EXPECT_THAT(message, HasSubstr("cannot write " + path.string()));
    EXPECT_THAT(message, HasSubstr("Not a directory"));
}

TEST(AtomicFile, FailedRenameKeepsTheTargetAndRemovesTheTemporary) {
    TempDir dir;
    // A folder at the target's path lets the temporary be written but makes the rename fail, so
    // the clean-up after that last step is what is tested.
    const auto target = dir.path() / "taken";
    std::filesystem::create_directory(target);
    std::ofstream(target / "inside") << "keep";
    EXPECT_THAT(failure(target, pattern(10, 1)), HasSubstr("renaming"));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(std::filesystem::exists(target / "inside"));
    EXPECT_THAT(dir.entries(), ElementsAre("taken"));
}

// A file-size limit makes the write itself fail part way, as a full disk would.
TEST(AtomicFile, FailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir.path() / "playerInfo.dat";
    AtomicFile::write(path, pattern(100, 1));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error instead.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, since a process without privileges cannot raise its hard
    // limit again, and the limit has to be put back below.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string message = failure(path, pattern(65536, 2));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_THAT(message, HasSubstr("writing"));
    EXPECT_THAT(message, HasSubstr("File too large"));
    EXPECT_EQ(contentOf(path), pattern(100, 1));
    EXPECT_THAT(dir.entries(), ElementsAre("playerInfo.dat"));
}

// The limit is checked before writing, so the write fails as a full disk fails it even where
// SIGXFSZ keeps its default action (which would end the process); a file of exactly the limit
// is still written. In a child process, since the signal would end the test's own.
// Run in the child: 0 when all went as it should, else the step that went wrong.
int writePastTheLimitWithTheSignalsDefault(const std::filesystem::path& path, const TempDir& dir) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limited{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) return 2;
    // One byte over the limit, 4097 against 4096, must fail; the write of 4096 bytes below must
    // succeed. The step after this one needs the 100-byte file the parent wrote before.
    if (failure(path, pattern(4097, 2)).find("File too large") == std::string::npos) return 3;
    if (contentOf(path) != pattern(100, 1)) return 4;
    if (dir.entries() != std::vector<std::string>{"playerInfo.dat"}) return 5;
    AtomicFile::write(path, pattern(4096, 3));
    return contentOf(path) == pattern(4096, 3) ? 0 : 6;
}

TEST(AtomicFile, AWritePastTheFileSizeLimitFailsWithoutTheSignal) {
    TempDir dir;
    const auto path = dir.path() / "playerInfo.dat";
    AtomicFile::write(path, pattern(100, 1));
    // _Exit hands the step number over as the exit code and skips the exit handlers. A child ended
    // by SIGXFSZ has no exit code, so it fails the check too.
    EXPECT_EXIT(std::_Exit(writePastTheLimitWithTheSignalsDefault(path, dir)), testing::ExitedWithCode(0),
                "");
}

// What a killed write leaves behind goes; everything else stays: other names, a folder or a link
// under a temporary's name, and the temporary of a write still going (it holds the lock).
TEST(AtomicFile, RemovesOnlyTheTemporariesOfWritesThatDied) {
    TempDir dir;
    const auto path = dir.path() / "playerInfo.dat";
    AtomicFile::write(path, pattern(10, 1));
    auto make = [&](const std::string& name) { std::ofstream(dir.path() / name) << "x"; };
    // This name and the next are the only two to go: a dot, the target's name, .tmp- and 16
    // lower-case hex digits, on a regular file with no lock.
    make(".playerInfo.dat.tmp-0123456789abcdef");
    make(".playerInfo.dat.tmp-fedcba9876543210");
    make(".playerInfo.dat.tmp-0123456789ABCDEF");   // not a name write() gives
    make(".playerInfo.dat.tmp-0123456789abcde");    // one digit short
    make(".playerInfo.dat.tmp-0123456789abcdef0");  // one digit over
    make(".prefs.sqlite.tmp-0123456789abcdef");     // another file's
    make("playerInfo.dat.tmp-0123456789abcdef");    // not hidden
    std::filesystem::create_directory(dir.path() / ".playerInfo.dat.tmp-1111111111111111");
    TempDir outside;
    std::ofstream(outside.path() / "victim") << "keep";
    std::filesystem::create_symlink(outside.path() / "victim",
                                    dir.path() / ".playerInfo.dat.tmp-2222222222222222");
    make(".playerInfo.dat.tmp-3333333333333333");
    const int held =
        ::open((dir.path() / ".playerInfo.dat.tmp-3333333333333333").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file, not to the process, so this one also holds off
    // removeStaleTemporaries() called from the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(AtomicFile::removeStaleTemporaries(path), 2u);
    ::close(held);
    auto names = dir.entries();
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names,
                ElementsAre(".playerInfo.dat.tmp-0123456789ABCDEF", ".playerInfo.dat.tmp-0123456789abcde",
                            ".playerInfo.dat.tmp-0123456789abcdef0", ".playerInfo.dat.tmp-1111111111111111",
                            ".playerInfo.dat.tmp-2222222222222222", ".playerInfo.dat.tmp-3333333333333333",
                            ".prefs.sqlite.tmp-0123456789abcdef", "playerInfo.dat",
                            "playerInfo.dat.tmp-0123456789abcdef"));
    EXPECT_EQ(contentOf(path), pattern(10, 1));
    EXPECT_EQ(contentOf(outside.path() / "victim"), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir.path() / "missing" / "playerInfo.dat"), 0u);
}

// Writers and a cleaner at once: no write loses its temporary to the cleaner.
TEST(AtomicFile, ACleanerNeverTakesTheTemporaryOfALiveWrite) {
    TempDir dir;
    const auto path = dir.path() / "playerInfo.dat";
    std::atomic<bool> writing{true};
    std::thread cleaner([&] {
        while (writing) AtomicFile::removeStaleTemporaries(path);
    });
    int failures = 0;
    for (int i = 0; i < 300; ++i) {
        try {
            AtomicFile::write(path, pattern(64, static_cast<std::uint8_t>(i)));
        } catch (const IoError&) {
            // Counted, not let out: an exception that left the test here would destroy the running
            // thread object and end the process.
            ++failures;
        }
    }
    // The cleaner loops until this is false, so it has to come before join().
    writing = false;
    cleaner.join();
    EXPECT_EQ(failures, 0);
    // 299 is cut to 8 bits: 299 - 256 = 43, the seed of the last write.
    EXPECT_EQ(contentOf(path), pattern(64, static_cast<std::uint8_t>(299)));
    EXPECT_THAT(dir.entries(), ElementsAre("playerInfo.dat"));
}

TEST(AtomicFile, ReadersSeeOnlyWholeVersionsWhileWritersReplace) {
    TempDir dir;
    const auto path = dir.path() / "shared.dat";
    constexpr int kWriters = 4, kWrites = 15;
    constexpr std::size_t kSize = 20000;
    AtomicFile::write(path, pattern(kSize, 0));

    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop changes it while the threads run. It gives the
        // writers the seeds 1 to 4, next to the 0 of the first version.
        writers.emplace_back([&, w] {
            for (int i = 0; i < kWrites; ++i)
                AtomicFile::write(path, pattern(kSize, static_cast<std::uint8_t>(w + 1)));
            --running;
        });
    }
    int reads = 0, torn = 0;
    while (running > 0) {
        const Bytes seen = contentOf(path);
        ++reads;
        // The size is checked first, so seen[0] is never read from empty content. A mix of two
        // versions differs from the pattern its first byte calls for.
        if (seen.size() != kSize || seen != pattern(kSize, seen[0])) ++torn;
    }
    for (auto& t : writers) t.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_THAT(dir.entries(), ElementsAre("shared.dat"));
}

}  // namespace
