#pragma once
// The error of a window that cannot be opened, with what the person can do about it.

#include <stdexcept>
#include <string>

namespace engine {

class WindowError : public std::runtime_error {
  public:
    explicit WindowError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
