#include "engine/io/AtomicFile.h"

#include "engine/io/FileReader.h"
#include "engine/io/IoError.h"
#include "tests/engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

using engine::AtomicFile;
using engine::FileReader;
using engine::IoError;
using engine::testing::TempDir;
using testing::ElementsAre;
using testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31);
    return bytes;
}

Bytes contentOf(const std::filesystem::path& path) {
    return FileReader::read(path, 1 << 24);
}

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
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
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

TEST(AtomicFile, ReadersSeeOnlyWholeVersionsWhileWritersReplace) {
    TempDir dir;
    const auto path = dir.path() / "shared.dat";
    constexpr int kWriters = 4, kWrites = 15;
    constexpr std::size_t kSize = 20000;
    AtomicFile::write(path, pattern(kSize, 0));

    std::atomic<int> running{kWriters};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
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
        if (seen.size() != kSize || seen != pattern(kSize, seen[0])) ++torn;
    }
    for (auto& t : writers) t.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_THAT(dir.entries(), ElementsAre("shared.dat"));
}

}  // namespace
