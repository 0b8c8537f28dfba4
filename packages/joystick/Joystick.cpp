#include "packages/joystick/Joystick.h"

#include "engine/input/Input.h"

namespace packages {

float Joystick::axis(const engine::Input& input, std::string_view name) { return input.getAxis(name); }

}  // namespace packages
