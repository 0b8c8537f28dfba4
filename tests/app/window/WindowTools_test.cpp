// The window's tools as a person reaches them, through the window's own events: F10 and the
// inspector holding the game, Ctrl+F9 and a recording of a run played by hand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "app/window/PlayWindow.h"
#include "engine/render/PngFile.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/ScriptedSession.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void press(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    key(code, true, mod);
    key(code, false, mod);
}

void mouse(Uint32 type, int x, int y, int dx = 0, Uint8 button = SDL_BUTTON_RIGHT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

std::string print(app::GameHost& host, const std::string& script) {
    std::ostringstream out, err;
    app::ScriptRunner runner(host, out, err);
    EXPECT_EQ(runner.runText(script, "print.play"), 0) << err.str();
    return out.str();
}

class WindowToolsTest : public tests::WindowFixture {
  protected:
    app::PlayWindow& window(app::GameHost& host) { return *dynamic_cast<app::PlayWindow*>(host.window()); }
};

TEST_F(WindowToolsTest, F10OpensTheInspectorWhichHoldsTheGameUnlessItRuns) {
    app::GameHost host(windowOptions());
    ASSERT_TRUE(host.start("City"));
    engine::Engine& e = host.engine();
    app::Inspector& inspector = window(host).inspector();
    host.frame(0.02f);
    EXPECT_FALSE(inspector.open()) << "off until F10";

    press(SDLK_F10);
    const auto frames = e.frameCount();
    host.frame(0.02f);
    ASSERT_TRUE(inspector.open());
    // Held: no frame runs, and what is pressed meanwhile is not the game's.
    press(SDLK_e);
    mouse(SDL_MOUSEMOTION, 900, 400, 40);
    host.frame(0.02f);
    host.frame(0.02f);
    EXPECT_EQ(e.frameCount(), frames);
    EXPECT_TRUE(e.input().queuedKeys().empty());
    EXPECT_TRUE(e.input().queuedFrameAxes().empty());

    inspector.pace().step();
    host.frame(0.02f);
    EXPECT_EQ(e.frameCount(), frames + 1);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), app::InspectorPace::kStep);
    host.frame(0.02f);
    EXPECT_EQ(e.frameCount(), frames + 1);

    inspector.pace().running = true;
    inspector.pace().quarter = true;
    host.frame(0.02f);
    EXPECT_EQ(e.frameCount(), frames + 2);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), 0.005f);

    // F10 again: the game runs as it did, at its own speed.
    press(SDLK_F10);
    host.frame(0.02f);
    EXPECT_FALSE(inspector.open());
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), 0.02f);
}

TEST_F(WindowToolsTest, TheInspectorPicksWhatIsClickedAndShowsOverTheGame) {
    app::GameHost host(windowOptions());
    ASSERT_TRUE(host.start("City"));
    for (int i = 0; i < 30; ++i) host.frame(1 / 60.0f);
    const auto bare = dir() / "bare.png";
    host.engine().render().captureNow(bare);
    press(SDLK_F10);
    host.frame(0.02f);
    // The player stands in the middle of the view, in front of the camera.
    mouse(SDL_MOUSEMOTION, 640, 500);
    mouse(SDL_MOUSEBUTTONDOWN, 640, 500, 0, SDL_BUTTON_LEFT);
    mouse(SDL_MOUSEBUTTONUP, 640, 500, 0, SDL_BUTTON_LEFT);
    host.frame(0.02f);
    host.frame(0.02f);
    app::Inspector& inspector = window(host).inspector();
    ASSERT_NE(inspector.selected(), nullptr) << inspector.status();
    EXPECT_EQ(inspector.selected()->name(), "Player") << inspector.status();
    const auto shown = dir() / "inspector.png";
    host.engine().render().captureNow(shown);
    // Its panel lies dark over the left of the screen, the view stays as it was on the right.
    const engine::Image before = engine::PngFile::read(bare), after = engine::PngFile::read(shown);
    const auto brightness = [](engine::Image::Pixel p) { return p.r + p.g + p.b; };
    EXPECT_LT(brightness(after.at(200, 650)), brightness(before.at(200, 650)) / 2 + 40);
    EXPECT_EQ(brightness(after.at(1000, 650)), brightness(before.at(1000, 650)));
}

const char* const kState =
    "print scene\nprint position Player\nprint heading Player\nprint position MainCamera\n"
    "print field Wallet MoneySave pox\n";

TEST_F(WindowToolsTest, ARunPlayedByHandInTheWindowReplaysFromItsRecording) {
    app::GameHost host(windowOptions());
    ASSERT_TRUE(host.start("City"));
    const auto file = dir() / "by-hand.play";
    // As --record does from the start; Ctrl+F9 ends it.
    host.recorder().start(file, "a test");
    const float lengths[] = {0.016f, 0.021f, 0.0125f, 0.033f, 0.017f, 0.009f};
    for (int i = 0; i < 150; ++i) {
        if (i == 5) key(SDLK_w, true);
        if (i == 40) mouse(SDL_MOUSEBUTTONDOWN, 900, 300);  // the right button held turns the view
        if (i >= 40 && i < 70) mouse(SDL_MOUSEMOTION, 900 + i, 300, 3);
        if (i == 70) mouse(SDL_MOUSEBUTTONUP, 970, 300);
        if (i == 90) key(SDLK_a, true);
        if (i == 100) press(SDLK_SPACE);
        if (i == 110) key(SDLK_a, false);
        if (i == 120) key(SDLK_w, false);
        ASSERT_TRUE(host.frame(lengths[i % 6]));
    }
    const std::string state = print(host, kState);
    press(SDLK_F9, KMOD_LCTRL);
    host.frame(0.016f);
    EXPECT_THAT(window(host).notice().text(), StartsWith("Recording saved: " + file.string()));
    EXPECT_FALSE(host.recorder().recording());
    const std::string recording = tests::ScriptedSession::read(file);
    EXPECT_THAT(recording, HasSubstr("axis Vertical 1\n"));
    EXPECT_THAT(recording, HasSubstr("axis \"Mouse X\" 0.3"));
    EXPECT_THAT(recording, HasSubstr("key space\n"));
    EXPECT_THAT(recording, HasSubstr("dt 0.0125\n"));
    // The F9 that Ctrl held was the window's, not the game's screenshot key.
    EXPECT_THAT(recording, Not(HasSubstr("key f9")));

    tests::ScriptedSession replayed;
    replayed.run(recording);
    EXPECT_EQ(replayed.run(kState), state);
}

}  // namespace
