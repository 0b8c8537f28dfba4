#include "app/WindowModule.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <stdexcept>
#include <string>

#include "engine/platform/sdl/WindowError.h"

namespace app {

#ifdef __EMSCRIPTEN__
// The page links the window in: there is no module to load.
std::filesystem::path WindowModule::defaultPath() {
    return "/";
}

WindowModule::WindowModule(const std::filesystem::path&) : open_(&kestrune2_open_window) {}
#else
namespace {
constexpr const char* kEntryPoint = "kestrune2_open_window";

engine::WindowError loadError(const std::string& why) {
    return engine::WindowError("the window module could not be loaded: " + why +
                               " (--headless runs without it)");
}

bool inside(const std::filesystem::path& file, const std::filesystem::path& dir) {
    const auto rel = file.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

std::filesystem::path WindowModule::defaultPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto installed = (exe.parent_path() / KS_INSTALL_WINDOW_MODULE).lexically_normal();
    // An installed game uses its own module only, never one of a build tree it came from.
    if (std::filesystem::exists(installed, ec) ||
        !inside(exe, std::filesystem::weakly_canonical(KS_BUILD_DIR, ec)))
        return installed;
    return KS_BUILD_WINDOW_MODULE;
}

WindowModule::WindowModule(const std::filesystem::path& path) {
    if (path.empty()) throw loadError("the executable's own folder is unknown");
    // A relative one would be looked up from the working folder, whatever lies there.
    if (!path.is_absolute()) throw loadError("its path '" + path.string() + "' is not absolute");
    // Resolved in full now, so that a module that does not fit this executable fails here, not
    // at some later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        throw loadError(why ? why : path.string());
    }
    open_ = reinterpret_cast<decltype(open_)>(dlsym(handle, kEntryPoint));
    if (!open_) {
        dlclose(handle);
        throw loadError(path.string() + " has no entry point " + kEntryPoint);
    }
}
#endif

std::unique_ptr<GameWindow> WindowModule::open(const RunOptions& options) const {
    WindowOpening opening;
    open_(options, opening);
    if (opening.window) return std::move(opening.window);
    if (opening.cannotDraw) throw std::runtime_error(opening.error);
    throw engine::WindowError(opening.error);
}

}  // namespace app
