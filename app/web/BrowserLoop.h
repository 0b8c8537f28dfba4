#pragma once
// Plays the game in the page: the browser runs the main loop and calls for one frame each time it
// draws, so play() hands the run over to it and never returns. Quitting returns to the menu (a page
// cannot close itself), the game's screenshots download as PNG files, and a tab that is hidden
// pauses the game as Escape does. A measurement (--bench-frames) runs in the browser's loop too, so
// that each frame is drawn and shown before the next.

#include <cstddef>

namespace app {

class FrameBench;
class GameHost;

class BrowserLoop {
  public:
    // The run goes on in the browser's loop; the stack of the caller is left behind, so `host` must
    // outlive the page (it is never destroyed).
    [[noreturn]] static void play(GameHost& host);
    // Measures `frames` frames as FrameBench does, one each time the browser draws; then reports, and
    // the page says how it ended (BrowserPage::finished).
    [[noreturn]] static void bench(GameHost& host, int frames);

  private:
    explicit BrowserLoop(GameHost& host);
    static void onFrame(void* self);
    void frame();
    void pause();
    void downloadCaptures();

    GameHost& host_;
    // A measurement's, instead of play (lives as long as the page).
    FrameBench* bench_ = nullptr;
    double lastMs_;
    // The screenshots of this run already handed to the browser.
    std::size_t downloaded_ = 0;
};

}  // namespace app
