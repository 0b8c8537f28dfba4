// Stores whose file cannot be written at first, or not even read. Each case runs in a child process, which
// takes a file-size limit or another user's rights without changing the test runner itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void endChild() {
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs `body` in a child process. Its failures are printed there and fail the test through its exit status.
void inChild(const std::function<void()>& body) {
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(60);                 // never outlives a test that hangs
        signal(SIGXFSZ, SIG_IGN);  // as the game does: a write past the limit fails instead of killing
        body();
        endChild();
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child process failed (its messages are above), status " << status;
}

int errorLines(const engine::Log& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == engine::LogLevel::Error ? 1 : 0;
    return n;
}

std::string allLines(const engine::Log& log) {
    std::string out;
    for (const auto& line : log.lines()) out += "\n  " + line.text;
    return out;
}

// Something that keeps the store from writing its folder, imposed and lifted inside the child.
struct Blocker {
    const char* name;
    void (*impose)(const fs::path& folder);
    void (*lift)(const fs::path& folder);
};

void setModes(const fs::path& folder, mode_t folderMode, mode_t fileMode) {
    for (const auto& entry : fs::directory_iterator(folder)) chmod(entry.path().c_str(), fileMode);
    chmod(folder.c_str(), folderMode);
}

void setFileSizeLimit(bool limited) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = limited ? 0 : limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

const Blocker kReadOnlyFolder{
    "a read-only data folder",
    [](const fs::path& folder) {
        setModes(folder, 0555, 0444);
        // Root writes whatever the modes say; as another user the process is held to them.
        if (geteuid() == 0) {
            ASSERT_EQ(setegid(kNobody), 0);
            ASSERT_EQ(seteuid(kNobody), 0);
        }
    },
    [](const fs::path& folder) {
        if (getuid() == 0) {
            ASSERT_EQ(seteuid(0), 0);
            ASSERT_EQ(setegid(0), 0);
        }
        setModes(folder, 0755, 0644);
    },
};

// Nothing can be written past the first byte of any file: what a full disk does to the store's files.
const Blocker kFileSizeLimit{
    "a file-size limit of 0",
    [](const fs::path&) { setFileSizeLimit(true); },
    [](const fs::path&) { setFileSizeLimit(false); },
};

// How the last run that wrote the store left its files.
struct Leftover {
    const char* name;
    bool crashed;    // the writer died: its log holds a value the file itself does not
    bool lostIndex;  // and the log's index is gone as well
};

constexpr Leftover kClosed{"closed cleanly", false, false};
constexpr Leftover kCrashed{"after a crash", true, false};
constexpr Leftover kCrashedNoIndex{"after a crash, without the log's index", true, true};

class PrefsStoreUnwritable : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ks-prefs-ro-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Searchable by the user the read-only cases switch to.
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
        folder_ = dir_ / "data";
        file_ = folder_ / "prefs.sqlite";
        log_.setEcho(false);
    }
    void TearDown() override {
        std::error_code ec;
        if (fs::exists(folder_, ec)) setModes(folder_, 0755, 0644);
        fs::remove_all(dir_, ec);
    }

    // Leaves "Int" and "name" in a fresh folder as `how` says; returns the balance a reader must find.
    std::int32_t leave(const Leftover& how) {
        std::error_code ec;
        if (fs::exists(folder_, ec)) setModes(folder_, 0755, 0644);
        fs::remove_all(folder_, ec);
        fs::create_directories(folder_);
        inChild([&] {
            engine::Log log;
            log.setEcho(false);
            auto* store = new PrefsStore(file_, log);
            store->setInt("Int", 3000);
            store->setString("name", "kept");
            EXPECT_TRUE(store->flush());
            if (!how.crashed) {
                delete store;
                return;
            }
            store->setInt("Int", 4000);
            EXPECT_TRUE(store->flush());
            endChild();  // dies without closing the store
        });
        if (how.crashed) {
            EXPECT_GT(fs::file_size(file_.string() + "-wal"), 0u) << "the log holds nothing";
        }
        if (how.lostIndex) fs::remove(file_.string() + "-shm");
        return how.crashed ? 4000 : 3000;
    }

    fs::path dir_;
    fs::path folder_;
    fs::path file_;
    engine::Log log_;
};

struct UnwritableCase {
    const Blocker& blocker;
    Leftover leftover;
    bool readable;  // the store can read its values while it cannot write
};

const UnwritableCase kUnwritableCases[] = {
    {kReadOnlyFolder, kClosed, true},
    {kReadOnlyFolder, kCrashed, true},
    // The log cannot be read without an index, and a read-only folder cannot take a new one.
    {kReadOnlyFolder, kCrashedNoIndex, false},
    {kFileSizeLimit, kClosed, true},
    {kFileSizeLimit, kCrashed, true},
    {kFileSizeLimit, kCrashedNoIndex, true},
};

}  // namespace

TEST_F(PrefsStoreUnwritable, ValuesAreReadAndChangesWrittenOnceTheFolderTakesThem) {
    for (const auto& c : kUnwritableCases) {
        SCOPED_TRACE(std::string(c.blocker.name) + ", " + c.leftover.name);
        const std::int32_t stored = leave(c.leftover);
        inChild([&] {
            engine::Log log;
            log.setEcho(false);
            c.blocker.impose(folder_);
            {
                PrefsStore store(file_, log);
                if (c.readable) {
                    EXPECT_EQ(store.getInt("Int"), stored);
                    EXPECT_EQ(store.getString("name"), "kept");
                    EXPECT_TRUE(log.contains("cannot write")) << allLines(log);
                } else {
                    EXPECT_EQ(store.getInt("Int"), 0);  // the game works from the default
                    EXPECT_TRUE(log.contains("cannot read")) << allLines(log);
                }
                // What the game computes from what it read, written every frame.
                for (int frame = 0; frame < 3; ++frame) {
                    store.setInt("Int", store.getInt("Int") + (frame == 0 ? 1000 : 0));
                    store.setString("new", "earned");
                    EXPECT_FALSE(store.flush());
                }
                EXPECT_EQ(store.pendingCount(), 2u);
                EXPECT_EQ(errorLines(log), 1) << allLines(log);
                EXPECT_EQ(allLines(log).find(": ;"), std::string::npos)
                    << "no reason given:" << allLines(log);

                c.blocker.lift(folder_);
                EXPECT_TRUE(store.flush());
                EXPECT_EQ(store.pendingCount(), 0u);
                EXPECT_TRUE(log.contains("works again")) << allLines(log);
                if (!c.readable) {
                    EXPECT_EQ(store.getInt("Int"), stored);
                }
            }
            EXPECT_EQ(errorLines(log), 1) << allLines(log);
        });
        log_.takeNew();
        PrefsStore reopened(file_, log_);
        EXPECT_EQ(errorLines(log_), 0) << allLines(log_);
        EXPECT_EQ(reopened.getString("name"), "kept");
        if (c.readable) {
            EXPECT_EQ(reopened.getInt("Int"), stored + 1000);
            EXPECT_EQ(reopened.getString("new"), "earned");
        } else {
            // Computed from the default 0, so it must not replace the stored balance.
            EXPECT_EQ(reopened.getInt("Int"), stored);
            EXPECT_FALSE(reopened.find("new").has_value());
        }
        if (HasFailure()) break;
    }
}

TEST_F(PrefsStoreUnwritable, ValuesSetBeforeTheFileCouldBeReadGiveWayToItUntilReadAgain) {
    const std::int32_t stored = leave(kCrashedNoIndex);
    inChild([&] {
        engine::Log log;
        log.setEcho(false);
        kReadOnlyFolder.impose(folder_);
        PrefsStore store(file_, log);
        store.setInt("Int", store.getInt("Int") + 1000);  // 0 + 1000: the stored balance is unknown
        store.setInt("aaa5", 1);
        EXPECT_FALSE(store.flush());

        kReadOnlyFolder.lift(folder_);
        store.setInt("Int", 1000);  // the next frame, still from the default
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(log.contains("give way")) << allLines(log);
        store.setInt("Int", 2000);
        store.setInt("aaa5", 1);
        EXPECT_EQ(store.pendingCount(), 0u) << "a value computed from the default would be written";

        // Once read, a key is worked from the stored value, and its sets are written again.
        EXPECT_EQ(store.getInt("Int"), stored);
        EXPECT_FALSE(store.find("aaa5").has_value());
        store.setInt("Int", stored + 1000);
        store.setInt("aaa5", 1);
        EXPECT_EQ(store.pendingCount(), 2u);
        EXPECT_TRUE(store.flush());

        // A key set for the first time after the read is written as usual.
        store.setInt("aaa6", 1);
        EXPECT_TRUE(store.flush());
    });
    PrefsStore reopened(file_, log_);
    EXPECT_EQ(reopened.getInt("Int"), stored + 1000);
    EXPECT_EQ(reopened.getInt("aaa5"), 1);
    EXPECT_EQ(reopened.getInt("aaa6"), 1);
    EXPECT_EQ(reopened.getString("name"), "kept");
}

TEST_F(PrefsStoreUnwritable, AWritePastAFileSizeLimitIsAFailedFlushLoggedOnce) {
    fs::create_directories(folder_);
    inChild([&] {
        engine::Log log;
        log.setEcho(false);
        PrefsStore store(file_, log);
        store.setInt("Int", 1000);
        ASSERT_TRUE(store.flush());

        kFileSizeLimit.impose(folder_);
        for (int frame = 1; frame <= 5; ++frame) {
            store.setInt("Int", 1000 + frame);
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(store.pendingCount(), 1u);
        EXPECT_EQ(errorLines(log), 1) << allLines(log);
        EXPECT_TRUE(log.contains("could not write")) << allLines(log);

        kFileSizeLimit.lift(folder_);
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(log.contains("works again"));
    });
    PrefsStore reopened(file_, log_);
    EXPECT_EQ(reopened.getInt("Int"), 1005);
    EXPECT_EQ(errorLines(log_), 0) << allLines(log_);
}
