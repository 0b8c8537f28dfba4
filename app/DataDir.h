#pragma once
// The persistent data folder: --data-dir, else $XDG_DATA_HOME/kestrune2, else
// ~/.local/share/kestrune2. Created when missing.

#include <filesystem>

namespace app {

class DataDir {
public:
    // Throws std::runtime_error when the folder cannot be made.
    static std::filesystem::path resolve(const std::filesystem::path& explicitDir);
};

}  // namespace app
