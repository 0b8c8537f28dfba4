#pragma once
// `--bench-frames N`: runs N frames of the first scene as fast as they go, the view turning once
// around, and reports the frame rate and where the time went (logic, physics, render).

#include <iosfwd>

namespace app {

class GameHost;

class FrameBench {
  public:
    static constexpr int kWarmUpFrames = 60;

    // Returns the exit status (0; 2 when the window was closed before the end).
    static int run(GameHost& host, int frames, std::ostream& out);
};

}  // namespace app
