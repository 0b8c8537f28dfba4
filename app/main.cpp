#include <malloc.h>

#include <csignal>

#include "app/App.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserPage.h"
#endif

int main(int argc, char** argv) {
    // Under a file-size limit a write past it would kill the game silently; ignored, it fails with EFBIG
    // and every writer handles it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each frame frees and remakes megabytes of draw lists; kept rather than handed back to the
    // system, they cost no page faults the next frame.
#ifdef __EMSCRIPTEN__
    // Play goes on in the browser's loop and never comes back here; a script, a measurement or an
    // error does, and the page then tells how it ended.
    const int code = app::App::main(argc, argv);
    app::BrowserPage::finished(code);
    return code;
#else
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return app::App::main(argc, argv);
#endif
}
