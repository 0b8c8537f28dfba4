#pragma once
// Turns the window's SDL events into the engine's input: keys by the engine's key names
// ("escape", "f9", "a", "left shift", "[1]", ...), the axes "Horizontal" and "Vertical" from
// WASD and the arrow keys, "Mouse X" and "Mouse Y" from mouse motion, and pointers (the mouse's
// left button, fingers) for widgets and on-screen sticks.
//
// The mouse turns the view while the cursor is hidden, and while a button is held down that
// went down away from the widgets (the look gate decides; the right button always looks).

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/input/sdl/SdlPads.h"

namespace engine {

class Input;

class SdlInput {
  public:
    // The game's mouse axes: a tenth of the pixels moved in the frame, up positive.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    // The engine's name of a key; none for keys the game has no name for.
    static std::optional<std::string> keyName(SDL_Keycode key);

    // The input service that events go to; null while there is no run.
    void attach(Input* input) { input_ = input; }
    // Where a press of the left button may start turning the view (screen pixels).
    void setLookGate(std::function<bool(glm::vec2)> gate) { lookGate_ = std::move(gate); }
    void setScreenSize(glm::ivec2 size) { screen_ = size; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    void handle(const SDL_Event& e);
    // After the frame's events: the held keys give this frame's "Horizontal" and "Vertical".
    void endOfEvents();

  private:
    bool held(SDL_Keycode a, SDL_Keycode b) const { return held_.count(a) > 0 || held_.count(b) > 0; }

    Input* input_ = nullptr;
    std::function<bool(glm::vec2)> lookGate_;
    glm::ivec2 screen_{1280, 720};
    bool cursorVisible_ = true;
    bool looking_ = false;
    std::set<SDL_Keycode> held_;
    SdlPads pads_;
};

}  // namespace engine
