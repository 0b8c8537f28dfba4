#pragma once
// An on-screen stick of the joystick package: two named axes ("Camera X"/"Camera Y" for the
// camera stick, "Move X"/"Move Y" for the movement stick). While enabled it puts a stick on the
// screen (the input service's on-screen sticks), which a finger or the mouse drags; its value is
// what the drag (or, in headless runs, the script's `axis` lines) holds it at, read by axis name.
// Under a modal canvas (the pause) its stick leaves the screen, as the rest of the HUD does.

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/OnScreenStick.h"

namespace engine {
class Input;
}

namespace packages {

class Joystick : public engine::Component {
  public:
    std::string horizontalAxis = "Camera X";
    std::string verticalAxis = "Camera Y";
    // Where the stick is drawn: the left or right bottom corner of the screen.
    engine::StickSide side = engine::StickSide::Right;

    // The value of a joystick axis by name; 0 for an axis no stick feeds.
    static float axis(const engine::Input& input, std::string_view name);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void reflect(engine::TypeBuilder<Joystick>& b) {
        b.field("horizontalAxis", &Joystick::horizontalAxis)
            .field("verticalAxis", &Joystick::verticalAxis)
            .field("side", &Joystick::side);
    }

  private:
    void addStick();
    void removeStick();

    int stick_ = 0;  // the input service's stick while enabled and not hidden
};

}  // namespace packages
