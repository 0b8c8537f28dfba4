#include "engine/io/IoError.h"

namespace engine {

IoError::IoError(const std::string& message) : std::runtime_error(message) {}

// Out of line so the vtable lives in one object file.
IoError::~IoError() = default;

}  // namespace engine
