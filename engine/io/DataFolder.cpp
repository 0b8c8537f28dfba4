/*
 * Picks the app's data folder, makes sure it exists and builds the save file's path in it. The
 * constructor resolves before it creates, so a path that cannot be resolved throws before the disk
 * is touched. The tidied path it stores is what saveFilePath builds on.
 */
#include "engine/io/DataFolder.h"

#include "engine/io/IoError.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path tidy(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error).lexically_normal();
    if (error) throw IoError(fmt::format("data folder {}: {}", path.string(), error.message()));
    // "/data/saves/" keeps its trailing slash when normalized and so has no file name; its parent
    // is "/data/saves". The root stays "/".
    if (!result.has_filename() && result != result.root_path()) result = result.parent_path();
    return result;
}

// An environment variable that holds an absolute path, or nothing. Relative values are ignored,
// as the XDG base directory rules ask: they would depend on the working directory.
std::optional<std::filesystem::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

void createFolder(const std::filesystem::path& folder) {
    auto reason = [&](int error) {
        return IoError(fmt::format("cannot create data folder {}: {}", folder.string(),
                                   std::system_category().message(error)));
    };
    std::filesystem::path prefix;
    for (const auto& part : folder) {
        prefix /= part;
        // The root is there; some file systems (the page's) refuse to be asked to make it.
        if (prefix == prefix.root_path()) continue;
        // EEXIST also comes back when a plain file has the name, so the type is checked after the
        // loop. Folders already there keep their mode.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) throw reason(errno);
    }
    struct stat info {};
    // stat follows symbolic links, so a link to a directory is accepted.
    if (::stat(folder.c_str(), &info) != 0) throw reason(errno);
    if (!S_ISDIR(info.st_mode)) throw reason(ENOTDIR);
}

}  // namespace

std::filesystem::path DataFolder::resolve(const std::optional<std::filesystem::path>& explicitPath) {
    if (explicitPath) {
        // An empty path given explicitly is an error and does not fall back to the environment.
        if (explicitPath->empty()) throw IoError("data folder: the given path is empty");
        return tidy(*explicitPath);
    }
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME")) return tidy(*xdg / kAppFolderName);
    if (auto home = absoluteFromEnv("HOME")) return tidy(*home / ".local" / "share" / kAppFolderName);
    throw IoError("data folder: neither --data-dir, XDG_DATA_HOME nor HOME gives an absolute path");
}

DataFolder::DataFolder(const std::optional<std::filesystem::path>& explicitPath)
    : path_(resolve(explicitPath)) {
    createFolder(path_);
}

std::filesystem::path DataFolder::saveFilePath() const {
    std::string folder = path_.string();
    // Only the root already ends in a slash; adding another would give "//playerInfo.dat".
    if (!folder.ends_with('/')) folder += '/';
    return folder + kSaveFileName;
}

}  // namespace engine
