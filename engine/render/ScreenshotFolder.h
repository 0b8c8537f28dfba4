#pragma once
// Where the game's own screenshots go: a relative file name resolves inside the data folder's
// "screenshots" folder, for the existence test and for the capture alike.

#include <filesystem>

namespace engine {

class RenderSystem;

class ScreenshotFolder {
  public:
    static constexpr const char* kFolderName = "screenshots";

    explicit ScreenshotFolder(const std::filesystem::path& dataDir);

    const std::filesystem::path& path() const { return folder_; }
    // The file a name stands for: inside the folder when relative, as given when absolute.
    std::filesystem::path resolve(const std::filesystem::path& name) const;
    // Whether the file exists; a folder that cannot be read counts as holding nothing.
    bool exists(const std::filesystem::path& name) const;
    // Makes the folder when it is missing and asks for this frame to be captured into the file
    // (written, and logged, once the frame is drawn). Returns the file. Throws IoError, with the
    // folder and the OS reason, when the folder cannot be made.
    std::filesystem::path capture(const std::filesystem::path& name, RenderSystem& render) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace engine
