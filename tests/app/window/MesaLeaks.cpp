// Mesa's drivers keep some allocations reachable only from their own globals, and unload at exit
// before LeakSanitizer looks: it would then report them as leaks. Holding the drivers loaded to
// the end keeps them reachable, so leak detection stays on for everything else these tests run.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDriversLoaded {
    KeepDriversLoaded() {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
        }
    }
} keep;
}  // namespace
