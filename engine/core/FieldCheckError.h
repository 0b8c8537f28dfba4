#pragma once
// A component's values that read one by one but do not fit together (a type's load-time check):
// names the field at fault, so that the scene loader can name it beside the file and the object.

#include <string>

#include "engine/core/FieldError.h"

namespace engine {

class FieldCheckError : public FieldError {
  public:
    FieldCheckError(std::string field, const std::string& reason)
        : FieldError(reason), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

  private:
    std::string field_;
};

}  // namespace engine
