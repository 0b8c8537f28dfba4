#pragma once
// Reads a whole regular file into memory, refusing files larger than a cap.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class FileReader {
  public:
    // The whole content of `path`. Throws IoError with the path and the OS reason when it cannot
    // be read, is no regular file (a FIFO or device is refused without blocking), or holds more
    // than `maxBytes`.
    static std::vector<std::uint8_t> read(const std::filesystem::path& path, std::size_t maxBytes);

    // As read(), but nothing when no file exists at `path`; every other failure still throws.
    static std::optional<std::vector<std::uint8_t>> readIfExists(const std::filesystem::path& path,
                                                                 std::size_t maxBytes);
};

}  // namespace engine
