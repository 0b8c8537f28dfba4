/*
 * Resolves one entry point when constructed and calls it for each drawer asked for. In the browser
 * build construction throws, so makeDrawer() is never reached there.
 */
#include "app/DrawModule.h"

#include <stdexcept>

#ifndef __EMSCRIPTEN__
#include "app/ModuleFile.h"
#endif

namespace app {

#ifdef __EMSCRIPTEN__
// The page always draws through its window: it has no drawing module, nor frames without a window.
std::filesystem::path DrawModule::defaultPath() {
    return {};
}

DrawModule::DrawModule(const std::filesystem::path&) {
    throw std::runtime_error("the page draws its frames through its window alone");
}
#else
std::filesystem::path DrawModule::defaultPath() {
    return ModuleFile::find(KS_BUILD_DRAW_MODULE, KS_INSTALL_DRAW_MODULE);
}

DrawModule::DrawModule(const std::filesystem::path& path) {
    try {
        const ModuleFile module(path);
        // make_ is called after the local ModuleFile has been destroyed, so the library must stay
        // loaded beyond that object's life.
        make_ = reinterpret_cast<decltype(make_)>(module.entry("kestrune2_make_frame_drawer"));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("the drawing module could not be loaded: ") + e.what());
    }
}
#endif

std::unique_ptr<engine::FrameDrawer> DrawModule::makeDrawer(engine::Log& log) const {
    FrameDrawerMaking making;
    make_(log, making);
    // The entry point is noexcept, so a failure arrives as an empty drawer with its text, and
    // becomes an exception only here.
    if (!making.drawer) throw std::runtime_error(making.error);
    return std::move(making.drawer);
}

}  // namespace app
