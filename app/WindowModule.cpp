/*
 * Obtains the function that opens a window, either linked in or looked up in a loaded module, and
 * turns what it hands back into a window or an exception.
 */
#include "app/WindowModule.h"

#include <stdexcept>
#include <string>

#include "app/ModuleFile.h"
#include "engine/platform/sdl/WindowError.h"

namespace app {

#ifdef __EMSCRIPTEN__
// The page links the window in: there is no module to load.
std::filesystem::path WindowModule::defaultPath() {
    // Never opened: the constructor below ignores its path.
    return "/";
}

WindowModule::WindowModule(const std::filesystem::path&) : open_(&kestrune2_open_window) {}
#else
std::filesystem::path WindowModule::defaultPath() {
    return ModuleFile::find(KS_BUILD_WINDOW_MODULE, KS_INSTALL_WINDOW_MODULE);
}

WindowModule::WindowModule(const std::filesystem::path& path) {
    try {
        const ModuleFile module(path);
        // The pointer stays valid after `module` goes out of scope, because ModuleFile never
        // unloads the library.
        open_ = reinterpret_cast<decltype(open_)>(module.entry("kestrune2_open_window"));
    } catch (const std::runtime_error& e) {
        throw engine::WindowError(std::string("the window module could not be loaded: ") + e.what() +
                                  " (--headless runs without it)");
    }
}
#endif

std::unique_ptr<GameWindow> WindowModule::open(const RunOptions& options) const {
    WindowOpening opening;
    open_(options, opening);
    // The entry point throws nothing, so a failure arrives as values and becomes an exception on
    // this side.
    if (opening.window) return std::move(opening.window);
    if (opening.cannotDraw) throw std::runtime_error(opening.error);
    throw engine::WindowError(opening.error);
}

}  // namespace app
