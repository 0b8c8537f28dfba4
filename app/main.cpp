#include <malloc.h>

#include <csignal>

#include "app/App.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write past it would kill the game silently; ignored, it fails with EFBIG
    // and every writer handles it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each frame frees and remakes megabytes of draw lists; kept rather than handed back to the
    // system, they cost no page faults the next frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return app::App::main(argc, argv);
}
