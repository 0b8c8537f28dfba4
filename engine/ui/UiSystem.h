#pragma once
// The UI service: button presses waiting for the next frame, and the immediate-mode labels of the
// last GUI pass. Drawing belongs to the renderer; this holds what there is to draw.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/GuiLabel.h"

namespace engine {

class Input;
class Log;
class World;

class UiSystem {
  public:
    explicit UiSystem(Log& log) : log_(log) {}

    // The button is pressed in the next frame, as a person's click would.
    void queueClick(Button& button) { clicks_.emplace_back(&button); }
    // Presses the queued buttons that can still be pressed.
    void dispatchClicks();
    // The presses waiting for the next frame, oldest first (a recording of the run takes them).
    const std::vector<Ref<Button>>& queuedClicks() const { return clicks_; }

    // Buttons with a key tell the service as they are shown and hidden.
    void keyedButtonShown(Button& button);
    void keyedButtonHidden(Button& button);
    // Queues a press of the first shown, pressable button on each key that went down this frame;
    // that press of the key is the button's, and nothing else of the game reads it.
    void queueKeyPresses(Input& input);
    // Fingers tap buttons: one that goes down on a pressable button and comes up still on it
    // presses it, each finger on its own, so one thumb can hold a stick while another taps.
    // Fingers that a stick holds are the stick's; the mouse is left to the window's widgets.
    void queueTouchPresses(const Input& input, const World& world, int screenWidth, int screenHeight);

    void beginGui() { labels_.clear(); }
    void label(const GuiLabel& label) { labels_.push_back(label); }
    const std::vector<GuiLabel>& labels() const { return labels_; }

  private:
    Log& log_;
    std::vector<Ref<Button>> clicks_;
    std::vector<Ref<Button>> keyed_;                             // in the order they were shown
    std::vector<std::pair<std::int64_t, Ref<Button>>> fingers_;  // finger -> button it went down on
    std::vector<GuiLabel> labels_;
};

}  // namespace engine
