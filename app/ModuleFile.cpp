#include "app/ModuleFile.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace app {

namespace {
bool inside(const std::filesystem::path& file, const std::filesystem::path& dir) {
    const auto rel = file.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

std::filesystem::path ModuleFile::find(const std::filesystem::path& built,
                                       const std::filesystem::path& installed) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto beside = (exe.parent_path() / installed).lexically_normal();
    // An installed game uses its own modules only, never those of a build tree it came from.
    if (std::filesystem::exists(beside, ec) ||
        !inside(exe, std::filesystem::weakly_canonical(KS_BUILD_DIR, ec)))
        return beside;
    return built;
}

ModuleFile::ModuleFile(const std::filesystem::path& path) : path_(path) {
    if (path.empty()) throw std::runtime_error("the executable's own folder is unknown");
    // A relative one would be looked up from the working folder, whatever lies there.
    if (!path.is_absolute()) throw std::runtime_error("its path '" + path.string() + "' is not absolute");
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        throw std::runtime_error(why ? why : path.string());
    }
}

void* ModuleFile::entry(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol) throw std::runtime_error(path_.string() + " has no entry point " + name);
    return symbol;
}

}  // namespace app
