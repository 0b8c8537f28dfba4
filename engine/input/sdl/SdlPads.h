#pragma once
// The game pads plugged in, through SDL's game controller API: opened as they are plugged in and
// closed as they go (hot-plugging), their buttons and sticks fed to the engine's input as
// PadMapping says. Any number of pads drive the same player.

#include <SDL.h>

#include <map>

namespace engine {

class Input;

class SdlPads {
  public:
    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Takes the controller events; false for events that are not a pad's.
    bool handle(const SDL_Event& e, Input* input);
    // After the frame's events: the sticks as they are held give this frame's axes.
    void endOfEvents(Input* input);
    int connected() const { return static_cast<int>(pads_.size()); }

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    bool ready_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace engine
