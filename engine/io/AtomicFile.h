#pragma once
// Replaces a file's content all at once: a crash or a failed write leaves the old file whole.

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

class AtomicFile {
  public:
    // Writes `bytes` to a new temporary file in the same folder, flushes it to storage, renames
    // it over `path` and flushes the folder, so `path` holds either the old or the new content.
    // Throws IoError with the path and the OS reason; on failure no temporary file is left behind.
    static void write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace engine
