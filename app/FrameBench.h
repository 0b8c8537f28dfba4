#pragma once
// `--bench-frames N`: runs N frames of the first scene as fast as they go, the view turning once
// around, and reports the frame rate and where the time went (logic, physics, render). run() runs
// them all at once; a loop that is not the game's own (the browser's) calls step() each frame.

#include <chrono>
#include <iosfwd>

namespace app {

class GameHost;

class FrameBench {
  public:
    static constexpr int kWarmUpFrames = 60;

    // Returns the exit status (0; 2 when the window was closed before the end).
    static int run(GameHost& host, int frames, std::ostream& out);

    FrameBench(GameHost& host, int frames);
    // One frame, a warm-up one first; false once the last has run or the window was closed.
    bool step();
    // Reports the frames measured to `out`; the exit status as run()'s.
    int finish(std::ostream& out);

  private:
    GameHost& host_;
    int frames_;
    int done_ = -kWarmUpFrames;  // frames measured; below 0 while warming up
    bool closed_ = false;
    double physics_ = 0, render_ = 0, engineTotal_ = 0, scale_ = 0;
    std::chrono::steady_clock::time_point start_;
    double processorAtStart_ = 0;
};

}  // namespace app
