#pragma once
// The `kestrune2` command line: plays the game, runs a playtest script headless, or lists the
// preference store.

namespace app {

class App {
public:
    static int main(int argc, char** argv);
};

}  // namespace app
