/*
 * Feeds SDL events into the attached Input. handle() offers each event to the pads first, then
 * turns keys, mouse and fingers into key presses, frame axes and pointer reports. Held keys are
 * only remembered there; endOfEvents() turns them into movement once the frame's events are in.
 * Both add to axes that Input::beginFrame() later takes over, so their effect shows from that call
 * on.
 */
#include "engine/input/sdl/SdlInput.h"

#include <array>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/Pointer.h"

namespace engine {

namespace {
// One row of the table that keyName() searches for keys whose name is not their own character.
struct NamedKey {
    SDL_Keycode key;
    const char* name;
};

// The game's own key names: lower case words for the named keys; letters, digits and most
// punctuation name themselves.
constexpr std::array kNamedKeys{
    NamedKey{SDLK_ESCAPE, "escape"},
    NamedKey{SDLK_SPACE, "space"},
    NamedKey{SDLK_RETURN, "return"},
    NamedKey{SDLK_TAB, "tab"},
    NamedKey{SDLK_BACKSPACE, "backspace"},
    NamedKey{SDLK_DELETE, "delete"},
    NamedKey{SDLK_INSERT, "insert"},
    NamedKey{SDLK_HOME, "home"},
    NamedKey{SDLK_END, "end"},
    NamedKey{SDLK_PAGEUP, "page up"},
    NamedKey{SDLK_PAGEDOWN, "page down"},
    NamedKey{SDLK_UP, "up"},
    NamedKey{SDLK_DOWN, "down"},
    NamedKey{SDLK_LEFT, "left"},
    NamedKey{SDLK_RIGHT, "right"},
    NamedKey{SDLK_LSHIFT, "left shift"},
    NamedKey{SDLK_RSHIFT, "right shift"},
    NamedKey{SDLK_LCTRL, "left ctrl"},
    NamedKey{SDLK_RCTRL, "right ctrl"},
    NamedKey{SDLK_LALT, "left alt"},
    NamedKey{SDLK_RALT, "right alt"},
    NamedKey{SDLK_CAPSLOCK, "caps lock"},
    NamedKey{SDLK_KP_ENTER, "enter"},
    NamedKey{SDLK_KP_PLUS, "[+]"},
    NamedKey{SDLK_KP_MINUS, "[-]"},
    NamedKey{SDLK_KP_MULTIPLY, "[*]"},
    NamedKey{SDLK_KP_DIVIDE, "[/]"},
    NamedKey{SDLK_KP_PERIOD, "[.]"},
};
}  // namespace

// Each name given here is one that KeyNames::known() accepts, so the two have to change together.
std::optional<std::string> SdlInput::keyName(SDL_Keycode key) {
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        // SDL's codes for these keys are the characters themselves, which makes the cast valid.
        return std::string(1, static_cast<char>(key));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 falls outside the range and has its own test.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "[" + std::to_string(key - SDLK_KP_1 + 1) + "]";
    if (key == SDLK_KP_0) return "[0]";
    for (const NamedKey& k : kNamedKeys) {
        if (k.key == key) return k.name;
    }
    switch (key) {
        case SDLK_MINUS:
        case SDLK_EQUALS:
        case SDLK_LEFTBRACKET:
        case SDLK_RIGHTBRACKET:
        case SDLK_SEMICOLON:
        case SDLK_QUOTE:
        case SDLK_COMMA:
        case SDLK_PERIOD:
        case SDLK_SLASH:
        case SDLK_BACKSLASH:
        case SDLK_BACKQUOTE:
            return std::string(1, static_cast<char>(key));
        default:
            return std::nullopt;
    }
}

void SdlInput::handle(const SDL_Event& e) {
    // Comes before any check of input_, so that pads are opened and closed even while no run is
    // attached.
    if (pads_.handle(e, input_)) return;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Recorded even without an input, so a key already down when one is attached still
            // moves the player.
            held_.insert(e.key.keysym.sym);
            if (input_) input_->noteDevice(InputDevice::KeyboardMouse);
            // A held key repeats; the game sees it go down once.
            if (!e.key.repeat && input_) {
                if (auto name = keyName(e.key.keysym.sym)) input_->pressKey(*name);
            }
            break;
        case SDL_KEYUP:
            held_.erase(e.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            // Keys let go of while another window had the focus would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                held_.clear();
                looking_ = false;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events. The finger cases below handle those
            // touches, so taking both would give two pointers for one finger.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !input_) break;
            input_->noteDevice(InputDevice::KeyboardMouse);
            input_->pointerMove(Pointer::kMouse,
                                {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // The pointer moves in any case; the view turns only with a hidden cursor or during a
            // look. A move of 12 pixels to the right adds 1.2 to "Mouse X".
            if (!cursorVisible_ || looking_) {
                input_->addFrameAxis("Mouse X", static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
                // SDL counts y downwards, hence the minus sign.
                input_->addFrameAxis("Mouse Y", -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || !input_) break;
            const glm::vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.button.button == SDL_BUTTON_LEFT) input_->pointerDown(Pointer::kMouse, at);
            // With no gate set, any button starts a look. The gate is not asked for the right
            // button.
            if (e.button.button == SDL_BUTTON_RIGHT || !lookGate_ || lookGate_(at)) looking_ = true;
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || !input_) break;
            if (e.button.button == SDL_BUTTON_LEFT) {
                input_->pointerUp(Pointer::kMouse,
                                  {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            }
            looking_ = false;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input_) break;
            // Fingers come in shares of the screen.
            const glm::vec2 at{e.tfinger.x * static_cast<float>(screen_.x),
                               e.tfinger.y * static_cast<float>(screen_.y)};
            // Finger ids go through as they are, while the mouse uses Pointer::kMouse, so each
            // keeps its own slot in Input.
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input_->pointerDown(id, at);
            else if (e.type == SDL_FINGERUP)
                input_->pointerUp(id, at);
            else
                input_->pointerMove(id, at);
            break;
        }
        default:
            break;
    }
}

// Call once per frame: frame axes accumulate, so a second call would double the movement.
void SdlInput::endOfEvents() {
    if (!input_) return;
    pads_.endOfEvents(input_);
    // Opposite keys cancel out: D with A gives 0. D with the right arrow still gives 1, as the two
    // are alternatives, not a sum.
    const float h = (held(SDLK_d, SDLK_RIGHT) ? 1.0f : 0.0f) - (held(SDLK_a, SDLK_LEFT) ? 1.0f : 0.0f);
    const float v = (held(SDLK_w, SDLK_UP) ? 1.0f : 0.0f) - (held(SDLK_s, SDLK_DOWN) ? 1.0f : 0.0f);
    // These add to what the pads have just contributed, so a key and a stick together can exceed
    // 1.
    if (h != 0) input_->addFrameAxis("Horizontal", h);
    if (v != 0) input_->addFrameAxis("Vertical", v);
}

}  // namespace engine
