/*
 * Turns input reported between frames into a state that holds for one frame. beginFrame moves the
 * queued sets into place, replays pointer events onto the pointer slots and then lets the
 * on-screen sticks read those slots. getAxis and pointer only read the outcome, so beginFrame has
 * to run first in a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// Sources add up without a limit: 0.5 set on the axis and 1 from a stick give 1.5. An unknown axis
// reads 0.
float Input::getAxis(std::string_view axis) const {
    float value = 0;
    if (auto it = axes_.find(axis); it != axes_.end()) value += it->second;
    if (auto it = frameAxesNow_.find(axis); it != frameAxesNow_.end()) value += it->second;
    for (const auto& [id, stick] : sticks_) {
        if (stick.horizontalAxis() == axis) value += stick.value().x;
        if (stick.verticalAxis() == axis) value += stick.value().y;
    }
    return value;
}

const Pointer* Input::pointer(std::int64_t id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

Pointer& Input::pointerSlot(std::int64_t id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    pointers_.push_back(Pointer{id, {0, 0}, false, false, false});
    // This reference holds only until the next slot is added.
    return pointers_.back();
}

int Input::addStick(std::string horizontalAxis, std::string verticalAxis, StickSide side) {
    // Ids are not reused, so a stale one cannot remove a newer stick.
    const int id = nextStick_++;
    sticks_.emplace_back(id, OnScreenStick(std::move(horizontalAxis), std::move(verticalAxis), side));
    return id;
}

void Input::removeStick(int id) {
    std::erase_if(sticks_, [id](const auto& entry) { return entry.first == id; });
}

void Input::beginFrame(int screenWidth, int screenHeight) {
    down_ = std::move(queued_);
    queued_.clear();
    frameAxesNow_ = std::move(frameAxes_);
    frameAxes_.clear();

    // Fingers that came up last frame are gone; the mouse stays, for where it hovers.
    std::erase_if(pointers_, [](const Pointer& p) { return p.released && p.id != Pointer::kMouse; });
    for (Pointer& p : pointers_) p.pressed = p.released = false;
    for (const PointerReport& e : pointerEvents_) {
        Pointer& p = pointerSlot(e.id);
        p.position = e.position;
        if (e.kind == PointerReport::Kind::Down) {
            p.held = p.pressed = true;
        } else if (e.kind == PointerReport::Kind::Up && p.held) {
            // Pressed stays set, so a tap that goes down and up between two frames shows both.
            p.held = false;
            p.released = true;
        }
    }
    pointerEvents_.clear();
    std::vector<std::int64_t> taken;
    for (auto& [id, stick] : sticks_) stick.update(pointers_, screenWidth, screenHeight, taken);
}

}  // namespace engine
