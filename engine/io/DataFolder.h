#pragma once
// The app's persistent data folder (save file, preference store), found and created at start.

#include <filesystem>
#include <optional>

namespace engine {

class DataFolder {
  public:
    // The folder name under $XDG_DATA_HOME or ~/.local/share.
    static constexpr const char* kAppFolderName = "kestrune2";
    static constexpr const char* kSaveFileName = "playerInfo.dat";

    // Uses `explicitPath` (from --data-dir) when given, else $XDG_DATA_HOME/kestrune2, else
    // $HOME/.local/share/kestrune2, and creates the folder (mode 0700) when missing. Throws
    // IoError when no folder can be resolved or it cannot be created.
    explicit DataFolder(const std::optional<std::filesystem::path>& explicitPath = std::nullopt);

    // The choice alone, from the arguments and the environment; creates nothing. The result is
    // absolute and has no trailing separator.
    static std::filesystem::path resolve(const std::optional<std::filesystem::path>& explicitPath);

    const std::filesystem::path& path() const { return path_; }
    // The folder's path followed directly by "/playerInfo.dat".
    std::filesystem::path saveFilePath() const;

  private:
    std::filesystem::path path_;
};

}  // namespace engine
