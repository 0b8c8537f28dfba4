#include "engine/io/AtomicFile.h"

#include "engine/io/IoError.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

std::string osReason(int error) {
    return std::system_category().message(error);
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view step, int error) {
    throw IoError(fmt::format("cannot write {}: {}: {}", path.string(), step, osReason(error)));
}

constexpr std::string_view kTemporaryTag = ".tmp-";
constexpr std::size_t kTemporaryHexDigits = 16;

// Whether `name` is one write() gives the temporaries of `target`: "." + target + ".tmp-" + 16
// lowercase hex digits.
bool isTemporaryName(std::string_view name, std::string_view target) {
    const std::size_t prefix = 1 + target.size() + kTemporaryTag.size();
    if (name.size() != prefix + kTemporaryHexDigits || name[0] != '.') return false;
    if (name.substr(1, target.size()) != target ||
        name.substr(1 + target.size(), kTemporaryTag.size()) != kTemporaryTag)
        return false;
    for (char c : name.substr(prefix)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Opens a new, uniquely named file beside the target and locks it. O_EXCL guarantees it is ours
// alone; the mode 0666 lets the umask decide permissions as for any newly created file. The lock
// (held until the descriptor and its duplicates are closed) tells removeStaleTemporaries that a
// live write owns the file; should a cleaner have taken and removed it in the moment between
// open and lock, the file is unlinked and another name is tried.
int createTemporary(const std::filesystem::path& path, std::filesystem::path& tempPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path;
        tempPath.replace_filename(
            fmt::format(".{}{}{:08x}{:08x}", path.filename().string(), kTemporaryTag, random(), random()));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) fail(path, fmt::format("creating {}", tempPath.string()), errno);
            continue;
        }
        struct stat info {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) continue;  // a cleaner holds it, and removes it
            ::unlink(tempPath.c_str());
            fail(path, fmt::format("locking {}", tempPath.string()), error);
        }
        if (info.st_nlink > 0) return fd;
        ::close(fd);  // a cleaner removed it before the lock was taken
    }
    fail(path, "creating a temporary file", EEXIST);
}

// Fails with EFBIG, before anything is written, when `size` bytes would pass the file-size limit:
// the write itself would raise SIGXFSZ, which ends a process that does not ignore it.
void checkFileSizeLimit(const std::filesystem::path& path, std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    if (size > limit.rlim_cur) {
        fail(path, fmt::format("writing {} bytes (the file-size limit is {} bytes)", size, limit.rlim_cur),
             EFBIG);
    }
}

void writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::system_category());
        }
        done += static_cast<std::size_t>(n);
    }
}

void syncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(path, fmt::format("opening folder {} to flush it", folder.string()), errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder and say so with EINVAL; the rename stands there.
    if (result != 0 && error != EINVAL) {
        fail(path, fmt::format("flushing folder {} (the new content is in place)", folder.string()), error);
    }
}

}  // namespace

void AtomicFile::write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (!path.has_filename()) throw IoError(fmt::format("cannot write {}: no file name", path.string()));

    checkFileSizeLimit(path, bytes.size());

    std::filesystem::path tempPath;
    const int fd = createTemporary(path, tempPath);
    // Keeps the lock through the rename, after `fd` is closed.
    const int lockFd = ::dup(fd);
    if (lockFd < 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        fail(path, fmt::format("locking {}", tempPath.string()), error);
    }
    struct LockCloser {
        int fd;
        ~LockCloser() { ::close(fd); }
    } lockCloser{lockFd};
    std::string step = fmt::format("writing {}", tempPath.string());
    try {
        writeAll(fd, bytes);
        step = fmt::format("flushing {}", tempPath.string());
        if (::fsync(fd) != 0) throw std::system_error(errno, std::system_category());
    } catch (const std::system_error& e) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        fail(path, step, e.code().value());
    }
    // close() can report a delayed write error (e.g. on network file systems).
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        fail(path, fmt::format("closing {}", tempPath.string()), error);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        fail(path, fmt::format("renaming {} over it", tempPath.string()), error);
    }
    syncFolder(path);
}

std::size_t AtomicFile::removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string target = path.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error == std::errc::no_such_file_or_directory) return 0;
    if (error) {
        throw IoError(
            fmt::format("cannot look for unfinished copies of {}: {}", path.string(), error.message()));
    }
    std::size_t removed = 0;
    for (const auto& entry : entries) {
        const std::filesystem::path candidate = entry.path();
        if (!isTemporaryName(candidate.filename().string(), target)) continue;
        // Never through a symbolic link, never a FIFO's open that waits, never another user's file.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(candidate.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlink(candidate.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace engine
