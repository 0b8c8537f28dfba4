#pragma once
// The `kestrune2` command line: plays the game, runs a playtest script headless, or lists the
// preference store.

namespace app {

struct RunOptions;

class App {
  public:
    static int main(int argc, char** argv);

  private:
    static int runTour(const RunOptions& options);
};

}  // namespace app
