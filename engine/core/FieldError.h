#pragma once
// A reflected field value that cannot be read or set: wrong type, bad text, unknown reference.

#include <stdexcept>
#include <string>

namespace engine {

class FieldError : public std::runtime_error {
  public:
    explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
