/*
 * Settles on one data folder and makes sure it exists before returning it, throwing when either
 * step fails.
 */
#include "app/DataDir.h"

#include <cstdlib>
#include <stdexcept>

namespace app {

std::filesystem::path DataDir::resolve(const std::filesystem::path& explicitDir) {
    std::filesystem::path dir = explicitDir;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable that is set but empty counts as unset, so the folder never becomes relative
        // to the working directory that way.
        if (xdg && *xdg) dir = std::filesystem::path(xdg) / "kestrune2";
        else if (home && *home) dir = std::filesystem::path(home) / ".local/share/kestrune2";
        else throw std::runtime_error("no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("data folder '" + dir.string() + "' cannot be made: " + ec.message());
    }
    return dir;
}

}  // namespace app
