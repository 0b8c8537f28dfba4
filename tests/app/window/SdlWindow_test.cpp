/*
 * Feeds made-up events through SDL's queue to check fullscreen switching and close requests, and
 * checks the error given when no display exists. A pushed event takes effect only when the window
 * polls, so each expectation follows a poll.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/WindowError.h"
#include "tests/app/window/WindowFixture.h"

namespace {

class SdlWindowTest : public tests::WindowFixture {
  protected:
    engine::Log log;
};

TEST_F(SdlWindowTest, F11SwitchesFullscreenAndClosingAsksToQuit) {
    engine::SdlWindow window({"test", 320, 200, false}, log);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    int seen = 0;
    window.pollEvents([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; });
    EXPECT_TRUE(window.fullscreen());
    EXPECT_EQ(seen, 1) << "the game hears F11 too";
    EXPECT_FALSE(window.closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // An empty handler is accepted: the window notes the close request itself.
    window.pollEvents({});
    EXPECT_TRUE(window.closeRequested());
}

// Without a display, the game says how to get one (or how to do without) rather than failing obscurely.
TEST_F(SdlWindowTest, WithoutADisplayTheErrorSaysWhatToDo) {
    // The fixture's constructor selected the offscreen driver, so that choice must go along with
    // both display variables. The environment belongs to the whole process; the next window
    // fixture selects offscreen again.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        app::GameHost host(windowOptions());
        FAIL() << "a window opened without a display";
    } catch (const engine::WindowError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("--headless"), std::string::npos) << message;
        EXPECT_NE(message.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << message;
    }
}

}  // namespace
