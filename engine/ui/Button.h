#pragma once
// A UI button with a label: a press makes each of its calls in order, as the scene wires them.

#include <string>
#include <string_view>
#include <vector>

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
    // What the on-screen prompt beside the button says, the key first ("E  Get in"); empty
    // without a key.
    std::string prompt() const;
    // A key name as a key cap shows it: "e" as "E", "space" as "Space", "f1" as "F1".
    static std::string keyCap(std::string_view key);

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Button>& b);
};

}  // namespace engine
