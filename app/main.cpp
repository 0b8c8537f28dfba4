#include <csignal>

#include "app/App.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write past it would kill the game silently; ignored, it fails with EFBIG
    // and every writer handles it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    return app::App::main(argc, argv);
}
