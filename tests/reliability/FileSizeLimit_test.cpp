// Runs the real game under a file-size limit, as a full disk would leave it: it must not die of SIGXFSZ and
// must keep the stored values. Under a limit its store fits in, it writes everything; under one it does not,
// it says once that it cannot write, and its quit says that what it earned is lost and fails.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int status = -1;
    std::vector<std::string> out;  // stdout lines
    std::vector<std::string> log;  // stderr lines: the engine log
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the game on `script` with every file it writes limited to `limit` bytes. Its output goes to pipes,
// which the limit does not cover, so every line arrives.
GameRun runLimited(const fs::path& dataDir, const fs::path& script, rlim_t limit) {
    const std::vector<std::string> args = {KS_GAME,   "--headless", "--data-dir", dataDir.string(),
                                           "--scene", "ToHome1",    "--script",   script.string()};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
        // The default action, whatever the test runner has: the game itself must stand the signal.
        signal(SIGXFSZ, SIG_DFL);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(125);
        if (dup2(out[1], STDOUT_FILENO) < 0 || dup2(err[1], STDERR_FILENO) < 0) _exit(126);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    std::string texts[2];
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 1000) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i].append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (const auto& fd : fds) {
        if (fd.fd >= 0) {
            kill(pid, SIGKILL);
            close(fd.fd);
        }
    }
    GameRun run;
    waitpid(pid, &run.status, 0);
    run.out = splitLines(texts[0]);
    run.log = splitLines(texts[1]);
    return run;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

struct LimitCase {
    const char* name;
    rlim_t limit;
    int status;                           // the game's exit status
    std::vector<const char*> storeLines;  // the store's lines in the log, in order
    const char* stderrLine;               // what the game says on its own, besides its log; null for nothing
};

const LimitCase kLimitCases[] = {
    // Not one byte can be written: the store can only read its file, and the run's earnings are lost.
    {"a full disk from the start",
     0,
     3,
     {"prefs: cannot write", "value(s) not written to"},
     "value(s) of the preference store could not be written before the game ended"},
    // The store's files, its log included, stay far below the limit: every flush is taken.
    {"files of at most 64 KB", 64 * 1024, 0, {}, nullptr},
};

constexpr int kSteps = 40;

}  // namespace

TEST(FileSizeLimit, TheGameRunsOnKeepsTheStoredValuesAndSaysSoOnce) {
    for (const auto& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        tests::TempDir temp;
        const fs::path dataDir = temp.path() / "data";
        const fs::path file = dataDir / "prefs.sqlite";
        fs::create_directories(dataDir);
        {
            engine::Log log;
            log.setEcho(false);
            engine::PrefsStore store(file, log);
            store.setInt("Int", 3000);
            store.setInt("aaa5", 1);
            store.setInt("ind2", 1);
            ASSERT_TRUE(store.flush());
        }

        // Each step changes the balance in its own frame, so each one is a flush of its own.
        const fs::path script = temp.path() / "steps.play";
        {
            std::ofstream text(script);
            text << "frames 1\nprint field Wallet MoneySave pox\n";
            for (int step = 1; step <= kSteps; ++step) {
                text << "set Wallet MoneySave pox " << 3000 + step << "\nframes 1\n";
            }
            text << "print field Wallet MoneySave pox\n";
        }

        const GameRun run = runLimited(dataDir, script, c.limit);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == c.status)
            << "status " << run.status << (WIFSIGNALED(run.status) ? ", signal " : "")
            << (WIFSIGNALED(run.status) ? std::to_string(WTERMSIG(run.status)) : "") << joined(run.log);
        // The stored balance was read, not taken for 0, and the run went on from it to the end.
        ASSERT_EQ(run.out.size(), 2u) << joined(run.out);
        EXPECT_EQ(run.out[0], "field Wallet.MoneySave.pox = 3000");
        EXPECT_EQ(run.out[1], "field Wallet.MoneySave.pox = " + std::to_string(3000 + kSteps));
        std::vector<std::string> storeLines;
        for (const auto& line : run.log) {
            if (line.find("prefs:") != std::string::npos) storeLines.push_back(line);
        }
        ASSERT_EQ(storeLines.size(), c.storeLines.size()) << joined(run.log);
        for (std::size_t i = 0; i < storeLines.size(); ++i)
            EXPECT_NE(storeLines[i].find(c.storeLines[i]), std::string::npos) << joined(run.log);
        const bool said = joined(run.log).find("kestrune2: ") != std::string::npos;
        if (c.stderrLine != nullptr) {
            EXPECT_NE(joined(run.log).find(c.stderrLine), std::string::npos) << joined(run.log);
        } else {
            EXPECT_FALSE(said) << joined(run.log);
        }

        engine::Log log;
        log.setEcho(false);
        engine::PrefsStore store(file, log);
        EXPECT_TRUE(log.lines().empty()) << "the store did not open cleanly: " << log.lines().front().text;
        // Everything the run earned, or, where nothing could be written, what was stored before it.
        EXPECT_EQ(store.getInt("Int"), c.status == 0 ? 3000 + kSteps : 3000);
        EXPECT_EQ(store.getInt("aaa5"), 1);
        EXPECT_EQ(store.getInt("ind2"), 1);
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
        }
    }
}
