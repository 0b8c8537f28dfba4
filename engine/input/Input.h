#pragma once
// Keys and axes as the game reads them: key-down by the engine's key names, axes by name, and the
// mouse-cursor visibility switch. Fed by the window's devices in play and by scripts headless.

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Input {
public:
    // True during the one frame in which the key went down.
    bool getKeyDown(std::string_view key) const { return down_.count(key) > 0; }
    // The axis value, 0 for an axis that nothing feeds.
    float getAxis(std::string_view axis) const;

    // The key goes down in the next frame.
    void pressKey(std::string key) { queued_.insert(std::move(key)); }
    // Held at `value` until set again.
    void setAxis(std::string axis, float value) { axes_[std::move(axis)] = value; }
    // Per-frame axes (mouse motion) that the device fills anew each frame.
    void addFrameAxis(const std::string& axis, float delta) { frameAxes_[axis] += delta; }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Start of a frame: queued keys go down, those of the last frame come up.
    void beginFrame();

private:
    std::set<std::string, std::less<>> queued_;
    std::set<std::string, std::less<>> down_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> frameAxes_;
    std::map<std::string, float, std::less<>> frameAxesNow_;
    bool cursorVisible_ = true;
};

}  // namespace engine
