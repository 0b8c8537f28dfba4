/*
 * Checks how SDL keyboard, mouse and touch events become engine keys, axes and pointers, using
 * events built by hand and passed straight to SdlInput. A frame gives the events to handle() in
 * order, then calls endOfEvents(), which applies what lasts over the frame, such as held keys, and
 * then Input::beginFrame(), after which the results can be read. Held keys, held buttons and the
 * cursor state carry over from one frame to the next within a test.
 */
#include "engine/input/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

namespace {

using engine::Input;
using engine::SdlInput;

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// dx and dy are the movement since the last motion event. SDL_TOUCH_MOUSEID as which marks an
// event that SDL made up from a touch.
SDL_Event motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
  protected:
    // handle() takes no Input, so it must be attached first. input is declared above sdl and
    // therefore outlives it.
    SdlInputTest() { sdl.attach(&input); }
    // One frame: the events, then the held keys, then the engine's frame start.
    void frame(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) sdl.handle(e);
        sdl.endOfEvents();
        input.beginFrame();
    }
    Input input;
    SdlInput sdl;
};

TEST(SdlInputNames, KeysHaveTheEngineKeyNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, "escape"},
        {SDLK_F9, "f9"},
        {SDLK_F11, "f11"},
        {SDLK_SPACE, "space"},
        {SDLK_e, "e"},
        {SDLK_7, "7"},
        {SDLK_RETURN, "return"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_UP, "up"},
        {SDLK_KP_1, "[1]"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_MINUS, "-"},
        {SDLK_BACKSLASH, "\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::keyName(c.key), std::optional<std::string>(c.name)) << c.name;
    EXPECT_EQ(SdlInput::keyName(SDLK_PRINTSCREEN), std::nullopt);
}

TEST_F(SdlInputTest, AKeyGoesDownForOneFrameAndItsRepeatsAreNotPressesAgain) {
    frame({key(SDL_KEYDOWN, SDLK_F9)});
    EXPECT_TRUE(input.getKeyDown("f9"));
    frame({key(SDL_KEYDOWN, SDLK_F9, true)});
    EXPECT_FALSE(input.getKeyDown("f9"));
    // Released and pressed again within one frame still counts as a new press.
    frame({key(SDL_KEYUP, SDLK_F9), key(SDL_KEYDOWN, SDLK_F9)});
    EXPECT_TRUE(input.getKeyDown("f9"));
}

TEST_F(SdlInputTest, WasdAndTheArrowsHoldTheMovementAxes) {
    struct Case {
        std::vector<SDL_Keycode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out (a and d give -1 + 1 = 0), two keys for one direction count once (w
    // and up give 1, not 2), and a diagonal is not shortened (w and d give 1, 1).
    const Case cases[] = {
        {{SDLK_w}, 0, 1},         {{SDLK_UP}, 0, 1},        {{SDLK_s}, 0, -1},         {{SDLK_DOWN}, 0, -1},
        {{SDLK_a}, -1, 0},        {{SDLK_LEFT}, -1, 0},     {{SDLK_d}, 1, 0},          {{SDLK_RIGHT}, 1, 0},
        {{SDLK_w, SDLK_d}, 1, 1}, {{SDLK_a, SDLK_d}, 0, 0}, {{SDLK_w, SDLK_UP}, 0, 1}, {{}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<SDL_Event> down, up;
        for (SDL_Keycode k : c.held) {
            down.push_back(key(SDL_KEYDOWN, k));
            up.push_back(key(SDL_KEYUP, k));
        }
        frame(down);
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
        frame({});  // still held: the axes stay
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical);
        frame(up);
        EXPECT_EQ(input.getAxis("Horizontal"), 0);
        EXPECT_EQ(input.getAxis("Vertical"), 0);
    }
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfHeldKeys) {
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up for w follows, as when the window loses the keyboard in the middle of a press;
    // without letting go on focus loss, the axis would stay at 1.
    frame({key(SDL_KEYDOWN, SDLK_w), lost});
    frame({});
    EXPECT_EQ(input.getAxis("Vertical"), 0);
}

TEST_F(SdlInputTest, MouseMotionTurnsTheViewWhileDraggingOrWithTheCursorHidden) {
    // A tenth of the pixels a frame, up positive; summed over the frame's motion events.
    frame({motion(100, 100, 30, 0)});
    EXPECT_EQ(input.getAxis("Mouse X"), 0) << "moving over the window alone does not turn the view";
    // The press comes before the motion, so both motions count: (30 + 20) / 10 = 5 across. Moving
    // 10 pixels up the screen, -10 in SDL, gives +1.
    frame({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), motion(130, 90, 30, -10),
           motion(150, 90, 20, 0)});
    EXPECT_NEAR(input.getAxis("Mouse X"), 5.0f, 1e-5f);
    EXPECT_NEAR(input.getAxis("Mouse Y"), 1.0f, 1e-5f);
    frame({});
    EXPECT_EQ(input.getAxis("Mouse X"), 0) << "per frame";
    // The button is let go before the motion in the event order, so the motion no longer turns the
    // view.
    frame({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 90), motion(160, 90, 10, 0)});
    EXPECT_EQ(input.getAxis("Mouse X"), 0);
    sdl.setCursorVisible(false);
    frame({motion(160, 90, -40, 20)});
    EXPECT_NEAR(input.getAxis("Mouse X"), -4.0f, 1e-5f);
    EXPECT_NEAR(input.getAxis("Mouse Y"), -2.0f, 1e-5f);
}

TEST_F(SdlInputTest, APressOnTheUiDoesNotTurnTheViewButTheRightButtonAlwaysDoes) {
    // The gate gets a position and says whether a press there may turn the view. x = 1100 is not
    // below 1000, so the left button is refused; the right button turns the view from the same
    // area.
    sdl.setLookGate([](glm::vec2 at) { return at.x < 1000; });  // widgets on the right
    frame({button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1100, 50), motion(1110, 50, 10, 0)});
    EXPECT_EQ(input.getAxis("Mouse X"), 0);
    ASSERT_NE(input.pointer(engine::Pointer::kMouse), nullptr);
    EXPECT_TRUE(input.pointer(engine::Pointer::kMouse)->pressed) << "the widget gets the press";
    frame({button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1110, 50),
           button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1110, 50), motion(1120, 50, 10, 0)});
    EXPECT_NEAR(input.getAxis("Mouse X"), 1.0f, 1e-5f);
}

TEST_F(SdlInputTest, FingersArePointersInScreenPixelsAndTheirMouseEchoesAreIgnored) {
    // SDL gives finger positions as fractions of the window, which are scaled by this size: 0.25 *
    // 1000 = 250 and 0.5 * 500 = 250.
    sdl.setScreenSize({1000, 500});
    frame({finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), motion(250, 250, 5, 5, SDL_TOUCH_MOUSEID)});
    const engine::Pointer* p = input.pointer(42);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position, glm::vec2(250, 250));
    EXPECT_TRUE(p->pressed);
    EXPECT_EQ(input.pointer(engine::Pointer::kMouse), nullptr);
    frame({finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), finger(SDL_FINGERUP, 42, 0.5f, 0.5f)});
    EXPECT_TRUE(input.pointer(42)->released);
    EXPECT_EQ(input.pointer(42)->position, glm::vec2(500, 250));
}

}  // namespace

TEST(SdlInputNames, EveryNameTheKeyboardGivesIsAKeyNameScriptsAccept) {
    int named = 0;
    const auto check = [&](SDL_Keycode key) {
        if (const auto name = SdlInput::keyName(key)) {
            EXPECT_TRUE(engine::KeyNames::known(*name)) << "'" << *name << "' from keycode " << key;
            ++named;
        }
    };
    // SDL's keycodes for character keys are the characters themselves, so the first loop covers
    // those; the rest are made from scancodes, which the second loop covers.
    for (SDL_Keycode key = 0; key < 128; ++key) check(key);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) check(SDL_SCANCODE_TO_KEYCODE(scancode));
    // Keys without a name are skipped above, so this keeps the test from passing with hardly
    // anything checked.
    EXPECT_GT(named, 80);
}

// Names are matched exactly: case counts, spaces are not trimmed, function keys run from f1 to
// f12, and a shift key needs its side.
TEST(KeyNames, RejectsWhatNoKeyIsCalled) {
    for (const char* name :
         {"Escape", "ESC", "esc", "F9", "f0", "f13", "f99", "", " ", "[10]", "shift", "space "})
        EXPECT_FALSE(engine::KeyNames::known(name)) << "'" << name << "'";
    for (const char* name : {"escape", "f9", "f1", "f12", "space", "e", "[7]", "left shift", "`", "\\"})
        EXPECT_TRUE(engine::KeyNames::known(name)) << name;
}
