// The tour as the window plays it: a wait after every line that moves the player, loads a scene
// or presses a button, and nowhere else, so a person can follow it.

#include <gtest/gtest.h>

#include "app/App.h"

namespace {

TEST(TourLinger, WaitsAfterMovesLoadsAndPressesOnly) {
    const std::string script =
        "# a comment about place\n"
        "print scene\n"
        "scene ToHome1\n"
        "place Player @money\n"
        "run 0.2\n"
        "click RewardButton\n"
        "placement is not a command\n"
        "frames 3";
    EXPECT_EQ(app::App::lingering(script, 2),
              "# a comment about place\n"
              "print scene\n"
              "scene ToHome1\n"
              "run 2\n"
              "place Player @money\n"
              "run 2\n"
              "run 0.2\n"
              "click RewardButton\n"
              "run 2\n"
              "placement is not a command\n"
              "frames 3\n");
}

}  // namespace
