/*
 * Checks how long the game's next frame is for each state of the inspector: closed lets real time
 * through, open gives no frame unless the game runs or a step was asked for.
 */
#include "app/window/inspector/InspectorPace.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(InspectorPaceTest, TheGameIsHeldUnderTheInspectorUnlessRunIsTicked) {
    struct Case {
        const char* what;
        bool open, running, quarter, step;
        // Empty means that no frame runs, which is not the same as a frame of length 0. At a
        // quarter, 0.02 / 4 gives 0.005.
        std::optional<float> frame;  // of a 0.02 s frame of real time
    };
    const Case cases[] = {
        {"closed: the time that passed", false, false, false, false, 0.02f},
        {"closed: the boxes change nothing", false, true, true, true, 0.02f},
        {"open: held", true, false, false, false, std::nullopt},
        {"open: held at a quarter too", true, false, true, false, std::nullopt},
        {"open, a step: one frame of 1/60 s", true, false, false, true, app::InspectorPace::kStep},
        {"open and running", true, true, false, false, 0.02f},
        {"open, running at a quarter", true, true, true, false, 0.005f},
    };
    for (const Case& c : cases) {
        app::InspectorPace pace;
        pace.running = c.running;
        pace.quarter = c.quarter;
        if (c.step) pace.step();
        EXPECT_EQ(pace.frameTime(c.open, 0.02f), c.frame) << c.what;
        // A step is one frame: the next is held again.
        if (c.step && c.open && !c.running) {
            // Asking for the frame time uses up the step, so the second call finds none left.
            EXPECT_EQ(pace.frameTime(c.open, 0.02f), std::nullopt) << c.what;
        }
    }
}

}  // namespace
