#include "app/ScratchDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace app {

ScratchDataFolder::ScratchDataFolder(std::string_view prefix) {
    // mkdtemp picks a name no one else has and makes it in one step, so nothing already at that
    // path (another user's folder or link) can be taken over or removed at the end.
    const auto temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / prefix).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a data folder in " + temp.string());
    }
    path_ = pattern;
}

ScratchDataFolder::~ScratchDataFolder() {
    std::error_code ignored;  // a folder left behind in the temporary folder is no reason to fail
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace app
