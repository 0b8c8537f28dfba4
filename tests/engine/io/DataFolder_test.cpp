/*
 * Checks where the data folder is placed, that it is really created, and how failure is reported.
 * The sources are tried in order: an explicit path, then XDG_DATA_HOME, then HOME. Environment
 * variables belong to the whole process, so each test that depends on them sets both through
 * scoped guards before it builds a DataFolder. Failures are matched on parts of the IoError text,
 * because users need the path and the cause.
 */
#include "engine/io/DataFolder.h"

#include "engine/io/IoError.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>

namespace {

using engine::DataFolder;
using engine::IoError;
using testing::HasSubstr;
using tests::ScopedEnv;
using tests::TempDir;

TEST(DataFolder, ResolvesAndCreatesTheFolder) {
    TempDir dir;
    const std::string root = dir.path().string();
    const std::string xdg = root + "/xdg", home = root + "/home";
    const struct {
        // All cases share one temporary root. The last three expect the same folder below home, so
        // the first of them creates it with its missing parents and the other two find it there.
        const char* name;
        std::optional<std::string> explicitPath, xdgDataHome, home;
        std::string expected;
    } cases[] = {
        {"explicit wins", root + "/given", xdg, home, root + "/given"},
        {"explicit, trailing slash and dots", root + "/a/./b/", xdg, home, root + "/a/b"},
        {"XDG_DATA_HOME", std::nullopt, xdg, home, xdg + "/kestrune2"},
        {"XDG_DATA_HOME empty", std::nullopt, "", home, home + "/.local/share/kestrune2"},
        {"XDG_DATA_HOME relative", std::nullopt, "relative/xdg", home, home + "/.local/share/kestrune2"},
        {"XDG_DATA_HOME unset", std::nullopt, std::nullopt, home, home + "/.local/share/kestrune2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv homeEnv("HOME", c.home);
        const DataFolder folder(c.explicitPath ? std::optional<std::filesystem::path>(*c.explicitPath)
                                               : std::nullopt);
        EXPECT_EQ(folder.path().string(), c.expected);
        EXPECT_EQ(folder.saveFilePath().string(), c.expected + "/playerInfo.dat");
        struct stat info {};
        // Fatal on failure, since the two checks below read info, which stat fills only on
        // success.
        ASSERT_EQ(::stat(c.expected.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits. Access must be for the owner alone: a folder made
        // with mode 0777 under a umask of 022 would show 0755 and fail here.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // A second start finds the folder in place.
        EXPECT_EQ(DataFolder(folder.path()).path(), folder.path());
    }
}

TEST(DataFolder, RelativeExplicitPathIsTakenFromTheWorkingFolder) {
    EXPECT_EQ(DataFolder::resolve(std::filesystem::path("saves")), std::filesystem::current_path() / "saves");
}

TEST(DataFolder, FailsClearlyWhenNoFolderCanBeHad) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    // A path below a regular file fails with ENOTDIR even for root, which a folder without write
    // permission would not.
    const auto blocked = dir.path() / "file" / "data";
    try {
        DataFolder folder(blocked);
        FAIL() << "created a folder below a regular file";
    } catch (const IoError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot create data folder " + blocked.string()));
        EXPECT_THAT(e.what(), HasSubstr("Not a directory"));
    }
    // An explicit path that is empty counts as given, so it must throw and not fall back to the
    // variables.
    EXPECT_THROW(DataFolder(std::filesystem::path()), IoError);

    ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", std::nullopt);
    try {
        DataFolder folder;
        FAIL() << "resolved a folder without any variable";
    } catch (const IoError& e) {
        EXPECT_THAT(e.what(), HasSubstr("neither --data-dir, XDG_DATA_HOME nor HOME"));
    }
}

}  // namespace
