#include "engine/io/FileReader.h"

#include "engine/io/IoError.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, std::string_view reason) {
    throw IoError(fmt::format("cannot read {}: {}", path.string(), reason));
}

std::string osReason(int error) {
    return std::system_category().message(error);
}

// Closes the descriptor on every way out.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                  bool missingIsEmpty) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT && missingIsEmpty) return std::nullopt;
        fail(path, osReason(errno));
    }
    FdCloser closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(path, osReason(errno));
    if (!S_ISREG(info.st_mode)) fail(path, "not a regular file");
    const auto declared = static_cast<std::uintmax_t>(info.st_size);
    if (declared > maxBytes)
        fail(path, fmt::format("{} bytes is more than the limit of {}", declared, maxBytes));

    // The size from fstat is only a hint: the file may grow while it is read, so the cap is
    // enforced on what is actually read.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(declared));
    std::uint8_t chunk[16384];
    for (;;) {
        // One byte past the cap is asked for, to tell "exactly the cap" from "more".
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, osReason(errno));
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            fail(path, fmt::format("more than the limit of {} bytes", maxBytes));
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> FileReader::read(const std::filesystem::path& path, std::size_t maxBytes) {
    return *readFile(path, maxBytes, false);
}

std::optional<std::vector<std::uint8_t>> FileReader::readIfExists(const std::filesystem::path& path,
                                                                  std::size_t maxBytes) {
    return readFile(path, maxBytes, true);
}

}  // namespace engine
