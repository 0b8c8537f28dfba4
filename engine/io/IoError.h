#pragma once
// The error every engine/io operation throws: a damaged file, a refused record, or a failed OS call.

#include <stdexcept>
#include <string>

namespace engine {

class IoError : public std::runtime_error {
  public:
    explicit IoError(const std::string& message);
    ~IoError() override;
};

}  // namespace engine
