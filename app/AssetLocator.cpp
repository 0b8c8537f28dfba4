/*
 * Picks the assets folder by testing candidates in a fixed order and taking the first that holds a
 * "scenes" folder.
 */
#include "app/AssetLocator.h"

#include <unistd.h>

#include <array>

namespace app {

namespace {
std::filesystem::path executableDir() {
    std::array<char, 4096> buf{};
    // readlink adds no terminator, so the path is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
}
bool hasScenes(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "scenes", ec);
}
}  // namespace

std::optional<std::filesystem::path> AssetLocator::find(const std::filesystem::path& explicitDir) {
    // A folder named by the caller is final: without scenes the search fails instead of falling
    // back.
    if (!explicitDir.empty()) {
        if (hasScenes(explicitDir)) return explicitDir;
        return std::nullopt;
    }
    const auto exeDir = executableDir();
    if (!exeDir.empty()) {
        const auto installed = exeDir.parent_path() / KS_INSTALL_ASSETS_SUBDIR;
        if (hasScenes(installed)) return installed;
    }
    const std::filesystem::path buildTree = KS_BUILD_ASSETS_DIR;
    if (hasScenes(buildTree)) return buildTree;
    return std::nullopt;
}

}  // namespace app
