#pragma once
// A UI button with a label: a press makes each of its calls in order, as the scene wires them.

#include <string>
#include <vector>

#include "engine/ui/ButtonCall.h"
#include "engine/ui/UiWidget.h"

namespace engine {

class Button : public UiWidget {
  public:
    std::string label;
    bool interactable = true;
    std::vector<ButtonCall> onClick;

    // Whether a person could press it now: shown and interactable.
    bool pressable() const { return visible() && interactable; }
    // Makes every call; a call that fails writes its error to the log and the others still run.
    void press();

    static void reflect(TypeBuilder<Button>& b);
};

}  // namespace engine
