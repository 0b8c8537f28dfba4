#pragma once
// Switches the controls between touch and mouse as the player switches: the first finger on the
// screen shows the on-screen sticks and steers the view with the camera stick; a key, the mouse or
// a pad hides them again and steers with the mouse. A device that has only a touch screen plays
// on the sticks from its first touch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace packages {

class TouchSwitch : public engine::Component {
  public:
    // The object that holds the on-screen sticks.
    engine::Ref<engine::SceneObject> sticks;

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<TouchSwitch>& b) { b.field("sticks", &TouchSwitch::sticks); }

  private:
    void apply(bool touch);
    engine::InputDevice device_ = engine::InputDevice::KeyboardMouse;
};

}  // namespace packages
