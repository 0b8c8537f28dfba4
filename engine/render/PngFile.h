#pragma once
// Reads and writes images as PNG files. Writing replaces the file at once, so a crash never leaves
// half a picture behind.

#include <filesystem>

#include "engine/core/Image.h"

namespace engine {

class PngFile {
  public:
    // Throws IoError with the path and the reason.
    static void write(const Image& image, const std::filesystem::path& path);
    // Throws IoError when the file is missing or is not a PNG picture.
    static Image read(const std::filesystem::path& path);
};

}  // namespace engine
