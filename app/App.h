#pragma once
// The `kestrune2` command line: plays the game, runs a playtest script headless or in the window,
// plays the tour, or lists the preference store.

#include <string>

namespace app {

struct RunOptions;

class App {
  public:
    static int main(int argc, char** argv);

    // The script with a wait of `seconds` after every line that moves the player, loads a scene or
    // presses a button: the tour as the window plays it, slow enough to watch.
    static std::string lingering(const std::string& script, float seconds);

  private:
    static constexpr float kTourLinger = 2.0f;
    static int runTour(const RunOptions& options);
};

}  // namespace app
