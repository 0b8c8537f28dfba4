/*
 * Checks reading a file under a size cap: the content comes back whole or an IoError says why not.
 * A missing file is the one case where read and readIfExists are expected to differ. The refusal
 * tests go through readIfExists, so they also show that other failures are not passed off as a
 * missing file.
 */
#include "engine/io/FileReader.h"

#include "engine/io/IoError.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>

namespace {

using engine::FileReader;
using engine::IoError;
using testing::HasSubstr;
using tests::TempDir;

// Byte i is i * 7 modulo 256, which runs through all 256 values before repeating; index 37 gives
// 259, stored as 3. Opening truncates, so one path can serve several sizes.
void writeFile(const std::filesystem::path& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
}

// Returns the error text, or "(read)" when nothing was thrown, which includes a missing file.
std::string failure(const std::filesystem::path& path, std::size_t cap) {
    try {
        FileReader::readIfExists(path, cap);
    } catch (const IoError& e) {
        return e.what();
    }
    return "(read)";
}

TEST(FileReader, ReadsWholeFilesUpToTheCap) {
    TempDir dir;
    for (std::size_t size : {0u, 1u, 16384u, 16385u, 100000u}) {
        SCOPED_TRACE(size);
        const auto path = dir.path() / "data";
        writeFile(path, size);
        const auto bytes = FileReader::read(path, size);  // exactly the cap is allowed
        ASSERT_EQ(bytes.size(), size);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7));
        // Size 0 has no smaller cap: size - 1 would wrap round to the largest size_t. For 16385
        // the cap is 16384, one byte too few.
        if (size > 0) {
            EXPECT_THAT(failure(path, size - 1),
                        HasSubstr("more than the limit of " + std::to_string(size - 1)));
        }
    }
}

TEST(FileReader, MissingFileIsNothingOnlyWhenAskedFor) {
    TempDir dir;
    const auto path = dir.path() / "absent.dat";
    EXPECT_EQ(FileReader::readIfExists(path, 100), std::nullopt);
    try {
        FileReader::read(path, 100);
        FAIL() << "read a missing file";
    } catch (const IoError& e) {
        EXPECT_THAT(e.what(), HasSubstr(path.string()));
        EXPECT_THAT(e.what(), HasSubstr("No such file or directory"));
    }
}

TEST(FileReader, RefusesWhatIsNoReadableRegularFile) {
    TempDir dir;
    writeFile(dir.path() / "plain", 3);
    // A plain blocking open of a FIFO for reading waits for a writer, so a reader that did that
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::filesystem::path path;
        const char* reason;
    } cases[] = {
        {"a folder", dir.path(), "not a regular file"},
        {"a FIFO without a writer", dir.path() / "fifo", "not a regular file"},
        {"below a regular file", dir.path() / "plain" / "x", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "plain/x" the system reports ENOTDIR, not ENOENT; if that were treated as missing,
        // the result would be "(read)" and both checks would fail.
        const std::string message = failure(c.path, 100);
        EXPECT_THAT(message, HasSubstr("cannot read " + c.path.string()));
        EXPECT_THAT(message, HasSubstr(c.reason));
    }
}

}  // namespace
