/*
 * Keeps the connected game controllers open and passes their input on. Device events open and
 * close pads, and button presses become key presses through PadMapping as they arrive. Sticks are
 * read by polling in endOfEvents() instead, because a stick held still sends no events yet must
 * keep moving the player. The pads are owned here, keyed by SDL's instance id.
 */
#include "engine/input/sdl/SdlPads.h"

#include "engine/input/Input.h"
#include "engine/input/sdl/PadMapping.h"

namespace engine {

namespace {
// SDL names the face buttons by the Xbox layout, where A is the lowest; PadMapping goes by place.
PadButton padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        default:
            return PadButton::Other;
    }
}
}  // namespace

SdlPads::SdlPads() {
    // Pads already plugged in arrive as "added" events once the subsystem is up.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlPads::~SdlPads() {
    // Pads are closed while the subsystem is still up, and it is quit only if its start succeeded,
    // to keep SDL's count of users balanced.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, which can shift as pads come and go; the instance id read below stays with
// the pad while it is connected. Joysticks that SDL has no controller mapping for are passed over.
void SdlPads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // the same pad reported twice
        return;
    }
    pads_[id] = pad;
}

// Takes an instance id, not a device index: that is what SDL puts in `which` for a removal. An id
// that was never opened is ignored.
void SdlPads::close(SDL_JoystickID id) {
    if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
    }
}

// True means the event was a pad's and SdlInput stops there, even when there is no input to
// receive it.
bool SdlPads::handle(const SDL_Event& e, Input* input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (input) {
                if (auto key = PadMapping::keyFor(padButton(e.cbutton.button)))
                    input->pressKey(std::string(*key));
                // Noted for unmapped buttons too, since any press shows that the pad is in use.
                input->noteDevice(InputDevice::Pad);
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
        // Swallowed without effect, as endOfEvents() reads the axes itself.
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

void SdlPads::endOfEvents(Input* input) {
    if (!input) return;
    // With several pads connected, their sticks add up on the same axes.
    for (const auto& [id, pad] : pads_) {
        const glm::vec2 move = PadMapping::stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                                 SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        const glm::vec2 look = PadMapping::stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX),
                                                 SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        if (move.x != 0) input->addFrameAxis("Horizontal", move.x);
        if (move.y != 0) input->addFrameAxis("Vertical", move.y);
        // Scaled to mouse units per frame: a value of 0.5 adds 0.75.
        if (look.x != 0) input->addFrameAxis("Mouse X", look.x * PadMapping::kLookPerFrame);
        if (look.y != 0) input->addFrameAxis("Mouse Y", look.y * PadMapping::kLookPerFrame);
        // Inside the dead zone stick() returns exactly 0, so a pad at rest does not take over as
        // the last device.
        if (move != glm::vec2(0) || look != glm::vec2(0)) input->noteDevice(InputDevice::Pad);
    }
}

}  // namespace engine
