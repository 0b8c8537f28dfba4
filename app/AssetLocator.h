#pragma once
// Finds the game's assets: an explicit folder, the installed share/kestrune2 beside bin/, or the
// source tree the executable was built from.

#include <filesystem>
#include <optional>

namespace app {

class AssetLocator {
  public:
    static std::optional<std::filesystem::path> find(const std::filesystem::path& explicitDir);
};

}  // namespace app
