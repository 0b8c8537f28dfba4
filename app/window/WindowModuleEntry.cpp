// The entry point of the window module, which the executable finds by name once it has loaded the
// module. Errors go back as values: no exception crosses the C-linkage boundary.

#include "app/GameWindow.h"
#include "app/window/PlayWindow.h"
#include "engine/platform/sdl/WindowError.h"

namespace app {

extern "C" void kestrune2_open_window(const RunOptions& options, WindowOpening& opening) noexcept {
    try {
        opening.window = std::make_unique<PlayWindow>(options);
    } catch (const engine::WindowError& e) {
        opening.error = e.what();
    } catch (const std::exception& e) {
        opening.error = e.what();
        opening.cannotDraw = true;
    }
}

}  // namespace app
