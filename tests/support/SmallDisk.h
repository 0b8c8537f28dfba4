#pragma once
// A small disk for a test: an empty file system of a given size (a tmpfs) mounted over a folder, in a
// child process with a user and a mount namespace of its own. No root is needed, and nothing outside
// the child (the test runner, other tests) sees the mount. Where the system allows no user namespaces,
// no such disk can be made and the caller skips its test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace tests {

class SmallDisk {
  public:
    // Runs `body` in a child process in which `folder` (which must exist) is an empty disk of `bytes`.
    // False when no such disk can be made here; a failure inside `body` fails the test through the
    // child's exit status.
    static bool run(const std::filesystem::path& folder, std::size_t bytes,
                    const std::function<void()>& body) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return true;
        }
        if (pid == 0) {
            alarm(300);                // never outlives a test that hangs
            signal(SIGXFSZ, SIG_IGN);  // as the game does
            if (!enter(folder, bytes)) _exit(kCannot);
            body();
            std::fflush(stdout);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) {
            ADD_FAILURE() << "waitpid failed";
            return true;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannot) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the child process failed (its messages are above), status " << status;
        return true;
    }

    // Writes `file` until the disk takes no more; returns the bytes written.
    static std::size_t fill(const std::filesystem::path& file) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return 0;
        std::size_t total = 0;
        char block[4096] = {};
        for (std::size_t size : {sizeof block, std::size_t{1}}) {
            for (ssize_t n; (n = write(fd, block, size)) > 0;) total += static_cast<std::size_t>(n);
        }
        close(fd);
        return total;
    }

  private:
    static constexpr int kCannot = 77;

    static bool writeFile(const char* path, const std::string& text) {
        std::ofstream out(path);
        out << text;
        return static_cast<bool>(out.flush());
    }

    static bool enter(const std::filesystem::path& folder, std::size_t bytes) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The namespace's root is this process's own user, so files keep their owner outside.
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return false;
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        return mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
};

}  // namespace tests
