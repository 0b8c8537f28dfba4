#pragma once
// Opens addresses through SDL's own URL opener, which hands the address to the desktop's opener
// as one argument (no shell, no command line made from it); failures go to the log.

#include <string>

namespace engine {

class Log;

class SdlUrlOpener {
  public:
    // SDL_OpenURL's shape; tests pass their own.
    using OpenFunction = int (*)(const char* url);

    explicit SdlUrlOpener(Log& log);
    SdlUrlOpener(Log& log, OpenFunction open) : log_(log), open_(open) {}

    // The address goes to the opener unchanged. One that starts with '-' never does: the desktop
    // opener that SDL runs would read it as one of its own options, and no address starts so.
    void open(const std::string& url) const;

  private:
    Log& log_;
    OpenFunction open_;
};

}  // namespace engine
