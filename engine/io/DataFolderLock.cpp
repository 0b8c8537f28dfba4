#include "engine/io/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The holder's process id as it wrote it; 0 when the file holds none (yet).
long readHolder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text ? pid : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
    // Not handed to programs the game starts (a browser opening a link), which could outlive it.
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        const int error = errno;
        // A folder the game may only read still has its lock file from an earlier run, and reading it
        // is enough to lock it.
        if (error == EACCES || error == EROFS) fd_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) {
            problem_ = std::strerror(error);
            return;
        }
    }
    int rc;
    do {
        rc = flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::InUse;
            holder_ = readHolder(fd_);
        } else {
            problem_ = std::strerror(errno);
        }
        close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // Only for the message a second game gives: a disk too full to take it changes nothing.
    const std::string pid = std::to_string(getpid()) + "\n";
    const bool named = ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) > 0;
    static_cast<void>(named);
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace engine
