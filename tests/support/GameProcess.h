#pragma once
// The game as a child process for kill tests: headless on a script, its stdout on a pipe read line by
// line, its log (stderr) in a file; killed with the test if the test dies.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tests {

class GameProcess {
  public:
    // Runs `game` headless on `script` in `dataDir`, from `scene`.
    GameProcess(const std::string& game, const std::filesystem::path& dataDir, const std::string& scene,
                const std::filesystem::path& script, const std::filesystem::path& logFile) {
        const std::vector<std::string> args = {game,      "--headless", "--data-dir", dataDir.string(),
                                               "--scene", scene,        "--script",   script.string()};
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string log = logFile.string();
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (dup2(fds[1], STDOUT_FILENO) < 0 || err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
            close(fds[0]);
            close(fds[1]);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Reads what arrived until `lines` lines are complete, the output ends, or `until` passes.
    void readLines(std::size_t lines, std::chrono::steady_clock::time_point until) {
        while (lines_.size() < lines && !ended_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            readSome();
        }
    }
    void readToEnd() {
        while (!ended_) readSome();
    }
    // The exit status, after a SIGKILL when `killIt`.
    int stop(bool killIt) {
        if (killIt) kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        readToEnd();
        return status;
    }
    const std::vector<std::string>& lines() const { return lines_; }
    pid_t pid() const { return pid_; }

  private:
    void readSome() {
        char buffer[4096];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) {
            ended_ = true;
            return;
        }
        partial_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    bool ended_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace tests
