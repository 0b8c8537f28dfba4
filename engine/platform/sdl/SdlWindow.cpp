#include "engine/platform/sdl/SdlWindow.h"

#include "engine/render/gl/GlApi.h"

#ifndef __EMSCRIPTEN__
#include <sched.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/sdl/WindowError.h"

namespace engine {

namespace {
std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Long enough for the slowest frame; a frame that takes longer is not waited for further.
constexpr GLuint64 kFenceWait = 2'000'000'000;

// Mesa's software rasterizer starts one drawing thread a core, and the game's own thread then
// competes with them for the cores while it prepares the next frame; one thread more than the cores
// keeps them all busy (a quarter more frames measured on two cores). Only that driver reads the
// variable, and a value the player set is kept.
void tuneSoftwareRasterizer() {
#ifdef __EMSCRIPTEN__
    return;
#endif
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores + 1).c_str(), 0);
}
}  // namespace

std::string SdlWindow::noDisplayAdvice() {
    return "there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set). "
           "Play in a desktop session; or run without a window: `kestrune2 --headless` (scripts and the "
           "tour); "
           "or draw into an invisible window with `SDL_VIDEODRIVER=offscreen kestrune2 ...` "
           "(screenshots and --bench-frames; needs Mesa's EGL drivers, packages libegl-mesa0 and "
           "libgl1-mesa-dri)";
}

SdlWindow::SdlWindow(const WindowOptions& options, Log& log) : log_(log) {
#ifdef __EMSCRIPTEN__
    // The page: its canvas is the window.
    const std::string_view driver = "emscripten";
#else
    const std::string_view driver = env("SDL_VIDEODRIVER");
#endif
    if (driver.empty() && env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty()) {
        throw WindowError(noDisplayAdvice());
    }
    tuneSoftwareRasterizer();
    // Fingers arrive as touch events of their own; mouse events made from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw WindowError(std::string("the window system cannot start: ") + SDL_GetError() + "; " +
                          noDisplayAdvice());
    }
    const std::string_view used = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    offscreen_ = used == "offscreen";
    // SDL falls back to drivers that show nothing; a person who did not ask for them sees no window.
    if ((offscreen_ || used == "dummy") && driver != used) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(noDisplayAdvice());
    }
    if (!(options.gles ? createContext(options, true)
                       : createContext(options, false) || createContext(options, true))) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError(std::string("cannot open an ") +
                          (options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 or OpenGL ES 3.0") +
                          " window: " + error);
    }
#ifdef __EMSCRIPTEN__
    // The browser shows each frame when it draws the page; there is no swap to wait for.
    vsync_ = options.vsync;
#else
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
#endif
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glDescription_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    // Asked for OpenGL ES, the window draws through it.
    const bool wantsCpu = options.renderer == WindowRenderer::Cpu ||
                          (options.renderer == WindowRenderer::Auto && !options.gles &&
                           softwareOpenGl(renderer ? renderer : ""));
    if (wantsCpu) {
        if (useSurface(options)) {
            glDescription_ = "drawn on the CPU (OpenGL here: " + glDescription_ + ")";
        } else {
            log_.warning(std::string("window: no pixel surface (") + SDL_GetError() +
                         "); drawing through OpenGL");
        }
    }
    log_.info("window: " + std::string(used) + " video, " + glDescription_ +
              (vsync_ && !cpu_ ? ", vsync" : ""));
}

bool SdlWindow::softwareOpenGl(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

bool SdlWindow::useSurface(const WindowOptions& options) {
    // The window system's own pixels, not a texture drawn by OpenGL: that OpenGL is the software
    // rasterizer this frame is drawn to spare.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Uint32 flags = SDL_GetWindowFlags(window_) & (SDL_WINDOW_SHOWN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Window* plain = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, w, h, flags | SDL_WINDOW_RESIZABLE);
    if (!plain) return false;
    if (!SDL_GetWindowSurface(plain)) {
        SDL_DestroyWindow(plain);
        return false;
    }
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = plain;
    cpu_ = true;
    // The surface is shown as it is drawn: there is no swap to wait for a display.
    vsync_ = false;
    return true;
}

SDL_Surface* SdlWindow::surface() {
    return cpu_ ? SDL_GetWindowSurface(window_) : nullptr;
}

bool SdlWindow::createContext(const WindowOptions& options, bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (!offscreen_) flags |= SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    gles_ = gles;
    return true;
}

SdlWindow::~SdlWindow() {
    if (lastFrame_ && context_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closeRequested_ = true;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            setFullscreen(!fullscreen_);
        }
        if (handler) handler(e);
    }
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    if (cpu_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    } else {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    }
    return {std::max(w, 1), std::max(h, 1)};
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    } else {
        log_.warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
    }
}

void SdlWindow::setCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    if (!offscreen_) SDL_SetRelativeMouseMode(visible ? SDL_FALSE : SDL_TRUE);
}

void SdlWindow::swap() {
    if (cpu_) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    SDL_GL_SwapWindow(window_);
    // An invisible surface shows nothing that would make the driver wait, so the game would run
    // ahead of the drawing. Frames are held to one in flight: the next frame is prepared while this
    // one is drawn, as with a display, and frames cost what they take to draw.
    if (!offscreen_) return;
    if (lastFrame_) {
        auto* fence = static_cast<GLsync>(lastFrame_);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWait);
        glDeleteSync(fence);
    }
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

}  // namespace engine
