#pragma once
// Keys and axes as the game reads them: key-down by the engine's key names, axes by name, the
// mouse-cursor visibility switch, the pointers on the screen (mouse and fingers) and the
// on-screen sticks they drag. Fed by the window's devices in play and by scripts headless.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/OnScreenStick.h"
#include "engine/input/Pointer.h"

namespace engine {

// What the player last played with: the overlay of controls shows that device's buttons.
enum class InputDevice { KeyboardMouse, Touch, Pad };

class Input {
  public:
    // A pointer report waiting for the next frame, as the window or a script gave it.
    struct PointerReport {
        enum class Kind { Down, Move, Up };
        Kind kind;
        std::int64_t id;
        glm::vec2 position;
    };

    // True during the one frame in which the key went down, unless a button took that press.
    bool getKeyDown(std::string_view key) const { return down_.count(key) > 0; }
    // A shown button on the key pressed it: nothing else reads this press of the key.
    void takeKeyDown(std::string_view key) {
        if (const auto it = down_.find(key); it != down_.end()) down_.erase(it);
    }
    // The axis value: what it is held at, plus this frame's device motion and the sticks that
    // feed it; 0 for an axis that nothing feeds.
    float getAxis(std::string_view axis) const;

    // The key goes down in the next frame.
    void pressKey(std::string key) { queued_.insert(std::move(key)); }
    // Held at `value` until set again.
    void setAxis(std::string axis, float value) { axes_[std::move(axis)] = value; }
    // Per-frame axes (mouse motion, held keys) that the device fills anew for each frame.
    void addFrameAxis(const std::string& axis, float delta) { frameAxes_[axis] += delta; }

    InputDevice lastDevice() const { return lastDevice_; }
    void noteDevice(InputDevice device) { lastDevice_ = device; }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Pointer reports from the window, in screen pixels; they take effect at the next frame.
    void pointerDown(std::int64_t id, glm::vec2 position) {
        pointerEvents_.push_back({PointerReport::Kind::Down, id, position});
        if (id != Pointer::kMouse) lastDevice_ = InputDevice::Touch;
    }
    void pointerMove(std::int64_t id, glm::vec2 position) {
        pointerEvents_.push_back({PointerReport::Kind::Move, id, position});
    }
    void pointerUp(std::int64_t id, glm::vec2 position) {
        pointerEvents_.push_back({PointerReport::Kind::Up, id, position});
    }
    // The pointers of this frame; the mouse is listed once it has moved over the window.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(std::int64_t id) const;

    // On-screen sticks, added by the joystick package's components while they are enabled.
    int addStick(std::string horizontalAxis, std::string verticalAxis, StickSide side);
    void removeStick(int id);
    const std::vector<std::pair<int, OnScreenStick>>& sticks() const { return sticks_; }

    // What the next frame will read, as given so far (a recording of the run takes it): the keys
    // that go down, the axes as held and the device motion added for the frame, the pointer
    // reports in order.
    const std::set<std::string, std::less<>>& queuedKeys() const { return queued_; }
    const std::map<std::string, float, std::less<>>& heldAxes() const { return axes_; }
    const std::map<std::string, float, std::less<>>& queuedFrameAxes() const { return frameAxes_; }
    const std::vector<PointerReport>& queuedPointerReports() const { return pointerEvents_; }

    // Start of a frame: queued keys go down, those of the last frame come up; pointer reports
    // apply and move the sticks on a screen of this size.
    void beginFrame(int screenWidth = 1280, int screenHeight = 720);

  private:
    Pointer& pointerSlot(std::int64_t id);

    std::set<std::string, std::less<>> queued_;
    std::set<std::string, std::less<>> down_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> frameAxes_;
    std::map<std::string, float, std::less<>> frameAxesNow_;
    bool cursorVisible_ = true;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    std::vector<PointerReport> pointerEvents_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<int, OnScreenStick>> sticks_;
    int nextStick_ = 1;
};

}  // namespace engine
