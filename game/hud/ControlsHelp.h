#pragma once
// The controls overlay: F1 shows and hides it, and it shows by itself at the very first start of
// the game, until the player hides it or leaves the scene (remembered in the settings). Its lines
// (the overlay's texts named ControlsLine1, ControlsLine2, ...) tell the controls of what the
// player last played with: keyboard and mouse, a game pad, or the touch screen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

#include <string>
#include <vector>

namespace game {

class ControlsHelp : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> overlay;
    // Shows by itself at the first start; off where the player does not play yet (the menu), so
    // that the help waits for the first level.
    bool showAtFirstStart = true;
    // One text a line for each device; an empty list leaves the scene's own lines.
    std::vector<std::string> keyboardLines;
    std::vector<std::string> padLines;
    std::vector<std::string> touchLines;

    void Show();
    void Hide();
    void Toggle();

    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ControlsHelp>& b);

  private:
    void markSeen();
    void showLinesOf(engine::InputDevice device);
    engine::InputDevice device_ = engine::InputDevice::KeyboardMouse;
};

}  // namespace game
