/*
 * Checks that a data folder has one lock holder at a time, whose process id a refused lock
 * reports, and that a holder's death frees the folder. A forked child plays the other game, with a
 * pipe telling the parent when the child's lock is settled.
 */
#include "engine/io/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using engine::DataFolderLock;
using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATimeAndAHolderThatDiesLetsGo) {
    tests::TempDir dir;
    {
        const DataFolderLock first(dir.path());
        ASSERT_EQ(first.state(), State::Held);
        // Another lock in the same process counts as another game, as one in another process does.
        const DataFolderLock second(dir.path());
        EXPECT_EQ(second.state(), State::InUse);
        EXPECT_EQ(second.holder(), getpid());
    }
    // The temporary is gone at the end of this statement, so the folder is free again before the
    // fork.
    EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held) << "a lock let go is free again";

    // A holder killed outright never lets go itself: the system does.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DataFolderLock held(dir.path());
        const char answer = held.state() == State::Held ? 'y' : 'n';
        // _exit ends the child without returning into the test runner it copied from the parent.
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before answering makes the read return
    // 0 instead of blocking forever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    {
        const DataFolderLock whileItPlays(dir.path());
        EXPECT_EQ(whileItPlays.state(), State::InUse);
        EXPECT_EQ(whileItPlays.holder(), child);
    }
    kill(child, SIGKILL);
    // kill only sends the signal; waiting ensures the child has ended before the folder is tried
    // again.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / DataFolderLock::kFileName));
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockSaysWhy) {
    tests::TempDir dir;
    // The subfolder is never created, so the reason expected is the system's text for ENOENT.
    const DataFolderLock lock(dir.path() / "missing");
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_EQ(lock.problem(), "No such file or directory");
}

}  // namespace
