#pragma once
// The controls overlay: F1 (or, on a touch screen, the "?" button that shows there) shows and hides it,
// and it shows by itself once, at the very first start of the game: until the player first moves,
// `closeAfter` seconds of play pass, the player hides it or leaves the scene (remembered in the
// settings). Its lines (the overlay's texts named ControlsLine1, ControlsLine2, ...) tell the
// controls of what the player last played with: keyboard and mouse, a game pad, or the touch screen.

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
    // Holds the "?" button that toggles the help: shown while the player plays on the touch screen.
    engine::Ref<engine::SceneObject> touchButton;
    // Shows by itself at the first start; off where the player does not play yet (the menu), so
    // that the help waits for the first level.
    bool showAtFirstStart = true;
    // Seconds of game time the help of the first start stays while the player does not move.
    float closeAfter = 10;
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
    // Whether the player walks, rides or steers now: what the first start's help waits for.
    static bool moving(const engine::Input& input);
    engine::InputDevice device_ = engine::InputDevice::KeyboardMouse;
    bool closesItself_ = false;  // shown by the first start, not by the player
    float shownFor_ = 0;
};

}  // namespace game
