#include "engine/io/AtomicFile.h"

#include "engine/io/IoError.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::string osReason(int error) {
    return std::system_category().message(error);
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view step, int error) {
    throw IoError(fmt::format("cannot write {}: {}: {}", path.string(), step, osReason(error)));
}

// Opens a new, uniquely named file beside the target. O_EXCL guarantees it is ours alone; the
// mode 0666 lets the umask decide permissions as for any newly created file.
int createTemporary(const std::filesystem::path& path, std::filesystem::path& tempPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path;
        tempPath.replace_filename(
            fmt::format(".{}.tmp-{:08x}{:08x}", path.filename().string(), random(), random()));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) fail(path, fmt::format("creating {}", tempPath.string()), errno);
    }
    fail(path, "creating a temporary file", EEXIST);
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

    std::filesystem::path tempPath;
    const int fd = createTemporary(path, tempPath);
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

}  // namespace engine
