/*
 * Drives SdlPads with a virtual SDL joystick, from plugging in through a press and two stick
 * movements to unplugging. The test sets buttons and axes, SDL_JoystickUpdate() turns the changes
 * into events in SDL's own queue, and frame() polls them into SdlPads before endOfEvents() and
 * beginFrame() make them readable from Input.
 */
#include "engine/input/sdl/SdlPads.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::SdlPads;

// A pad plugged in and out through SDL's virtual joysticks, as a real one would come and go.
class SdlPadsTest : public ::testing::Test {
  protected:
    // The events SDL has for us, then the sticks, then the engine's frame start.
    void frame() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handle(e, &input);
        pads.endOfEvents(&input);
        input.beginFrame();
    }
    int plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        // The test opens the joystick for itself, because SDL sets virtual buttons and axes
        // through an open handle. stick is null if this fails.
        if (index >= 0) stick = SDL_JoystickOpen(index);
        return index;
    }
    void unplug(int index) {
        SDL_JoystickClose(stick);
        stick = nullptr;
        SDL_JoystickDetachVirtual(index);
    }
    Input input;
    SdlPads pads;
    SDL_Joystick* stick = nullptr;
};

TEST_F(SdlPadsTest, APadPluggedInDrivesTheGameAndUnpluggedIsGone) {
    const int index = plug();
    // SDL may be built without virtual joysticks; the test is then skipped, not failed.
    if (index < 0 || !stick) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    frame();
    ASSERT_EQ(pads.connected(), 1);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickUpdate();
    frame();
    EXPECT_TRUE(input.getKeyDown("space"));
    EXPECT_NEAR(input.getAxis("Vertical"), 1.0f, 0.01f);
    // The right stick turns the view, so it arrives on the mouse axis.
    EXPECT_GT(input.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.lastDevice(), engine::InputDevice::Pad);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    SDL_JoystickUpdate();
    frame();
    EXPECT_FALSE(input.getKeyDown("space"));
    EXPECT_EQ(input.getAxis("Vertical"), 0.0f);

    unplug(index);
    frame();
    EXPECT_EQ(pads.connected(), 0);
}

}  // namespace
