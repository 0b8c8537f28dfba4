#pragma once
// Replaces a file's content all at once: a crash or a failed write leaves the old file whole.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

class AtomicFile {
  public:
    // Writes `bytes` to a new temporary file in the same folder, flushes it to storage, renames
    // it over `path` and flushes the folder, so `path` holds either the old or the new content.
    // Throws IoError with the path and the OS reason; on failure no temporary file is left behind.
    // A write that would pass the process's file-size limit (RLIMIT_FSIZE) fails with EFBIG
    // before it begins, as a full disk would fail it, instead of raising SIGXFSZ.
    // The temporary file is locked (flock) while it exists, so removeStaleTemporaries can tell it
    // from one whose writer died.
    static void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Removes the temporary files that write() left beside `path` when its process was killed:
    // only regular files of this user named as write() names them (".NAME.tmp-" and 16 hex
    // digits) that no live write holds locked. Returns how many it removed; throws IoError when
    // the folder cannot be listed (a missing folder holds none).
    static std::size_t removeStaleTemporaries(const std::filesystem::path& path);
};

}  // namespace engine
