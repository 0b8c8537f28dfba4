/*
 * Passes addresses to a replaceable C function, SDL_OpenURL by default, and logs refusals and
 * failures.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlUrlOpener::SdlUrlOpener(Log& log) : log_(log), open_(&SDL_OpenURL) {}

void SdlUrlOpener::open(const std::string& url) const {
    // front() needs a non-empty string; an empty address goes on to open_.
    if (!url.empty() && url.front() == '-') {
        log_.warning("platform: not opening \"" + url + "\": an address cannot start with '-'");
        return;
    }
    if (open_(url.c_str()) != 0) {
        log_.warning("platform: cannot open \"" + url + "\": " + SDL_GetError());
    }
}

}  // namespace engine
