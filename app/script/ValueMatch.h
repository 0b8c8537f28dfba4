#pragma once
// How `expect` compares a printed value with the expected one: integers and text exactly, floats
// within 1e-4 of their magnitude (at least 1e-4), word by word for vectors.

#include <string_view>

namespace app {

class ValueMatch {
  public:
    static bool matches(std::string_view expected, std::string_view actual);
};

}  // namespace app
