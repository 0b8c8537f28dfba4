#pragma once
// The game's window (SDL2) with its OpenGL context: 3.3 core, or OpenGL ES 3.0 where that is all
// there is; or, for frames drawn on the CPU, with the window system's plain pixel surface instead.
// Resizable, F11 switches fullscreen, closing it asks the game to quit. With
// SDL_VIDEODRIVER=offscreen it draws into an invisible surface, for captures and frame rates on
// machines without a display.

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/RenderSettings.h"

namespace engine {

class Log;

struct WindowOptions {
    std::string title = "Kestrune 2";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // Only an OpenGL ES 3.0 context; otherwise 3.3 core first, ES where that is all there is.
    bool gles = false;
    WindowRenderer renderer = WindowRenderer::Auto;
};

class SdlWindow {
  public:
    // Throws WindowError, saying how to get a display when there is none.
    SdlWindow(const WindowOptions& options, Log& log);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles the window's own events (closing, F11) and passes every event on to `handler`.
    void pollEvents(const std::function<void(const SDL_Event&)>& handler);
    bool closeRequested() const { return closeRequested_; }

    // The size of what is drawn, in pixels.
    glm::ivec2 drawableSize() const;
    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // Hidden: the mouse is captured and moves only the view.
    void setCursorVisible(bool visible);
    // Shows the frame: OpenGL's back buffer, or the pixel surface.
    void swap();

    // Frames are drawn on the CPU into surface() (no OpenGL context is current).
    bool cpu() const { return cpu_; }
    // The pixels to draw a CPU frame into, of drawableSize(); null without one.
    SDL_Surface* surface();
    bool gles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    // Whether swaps wait for the display; without, the game paces its own frames.
    bool vsync() const { return vsync_; }
    // The OpenGL renderer and version, for the log and benchmark reports.
    const std::string& glDescription() const { return glDescription_; }

    // What to tell a person whose machine has no display.
    static std::string noDisplayAdvice();

  private:
    bool createContext(const WindowOptions& options, bool gles);
    // Gives up the OpenGL context for a window with a pixel surface; false when that cannot be had.
    bool useSurface(const WindowOptions& options);
    static bool softwareOpenGl(const std::string& renderer);

    Log& log_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool cpu_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool cursorVisible_ = true;
    bool closeRequested_ = false;
    std::string glDescription_;
    // An invisible surface: the fence after the last frame shown, waited for after the next.
    void* lastFrame_ = nullptr;
};

}  // namespace engine
