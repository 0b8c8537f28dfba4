#pragma once
// A data folder of a run's own, for runs that must not touch the player's game (the tour, a script
// without --data-dir): made fresh and empty, removed with everything in it when the run ends.

#include <filesystem>
#include <string_view>

namespace app {

class ScratchDataFolder {
  public:
    // Makes a new folder, mode 0700, named `prefix` and a unique suffix under the system's
    // temporary folder ($TMPDIR or /tmp). Throws std::system_error when it cannot.
    explicit ScratchDataFolder(std::string_view prefix);
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace app
