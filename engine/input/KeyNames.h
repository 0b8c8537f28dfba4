#pragma once
// The engine's key names, as getKeyDown takes them and the window's keyboard gives them: lower case
// words for the named keys ("escape", "space", "left shift", "page up"), letters, digits and
// punctuation as themselves, "f1" to "f12", and the keypad's as "[0]" ... "[9]", "[+]" and so on.

#include <string_view>

namespace engine {

class KeyNames {
  public:
    static bool known(std::string_view name);
};

}  // namespace engine
