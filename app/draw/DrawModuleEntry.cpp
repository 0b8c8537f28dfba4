// The entry point of the drawing module, which the executable finds by name once it has loaded the
// module. Errors go back as values: no exception crosses the C-linkage boundary.

#include "app/DrawModule.h"
#include "app/draw/HeadlessFrame.h"

namespace app {

extern "C" void kestrune2_make_frame_drawer(engine::Log& log, FrameDrawerMaking& making) noexcept {
    try {
        making.drawer = std::make_unique<HeadlessFrame>(log);
    } catch (const std::exception& e) {
        making.error = e.what();
    }
}

}  // namespace app
