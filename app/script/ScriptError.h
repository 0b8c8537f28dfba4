#pragma once
// A script that is itself wrong (unknown command, missing argument, unknown object): exit 2.

#include <stdexcept>
#include <string>

namespace app {

class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace app
