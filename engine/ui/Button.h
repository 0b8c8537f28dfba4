#pragma once
// A UI button with a label: a press makes each of its calls in order, as the scene wires them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/UiWidget.h"

namespace engine {

class Button : public UiWidget {
  public:
    std::string label;
    bool interactable = true;
    std::vector<ButtonCall> onClick;
    // A key (engine key name, e.g. "e") that presses the button while it can be pressed, as a
    // click would; empty for none. Several shown buttons on one key: the one shown first wins.
    std::string key;

    // Whether a person could press it now: shown, interactable and on a canvas that is drawn (not
    // under a modal one).
    bool pressable() const;
    // Makes every call; a call that fails writes its error to the log and the others still run.
    void press();
    // A key name as a keyboard's key cap shows it: "e" as "E", "space" as "Space", "escape" as
    // "Esc", "f1" as "F1".
    static std::string keyCap(std::string_view key);
    // The cap a player of `device` presses for the key: the keyboard's, the pad's button that the
    // window maps onto it ("X" for "e", "A" for "space", "B" for "escape"); none on a touch screen
    // or for a key no pad button presses.
    static std::string keyCap(std::string_view key, InputDevice device);

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Button>& b);
};

}  // namespace engine
