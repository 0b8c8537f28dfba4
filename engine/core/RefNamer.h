#pragma once
// The reverse of RefResolver: the name by which a scene file being written refers to an object.

#include <optional>
#include <string>

namespace engine {

class SceneObject;

class RefNamer {
  public:
    virtual ~RefNamer() = default;
    // The name ("Name" or "Parent/Child") that finds `object` when the file is read; none when the
    // file cannot refer to it (the reference is then written as none).
    virtual std::optional<std::string> name(const SceneObject& object) const = 0;
};

}  // namespace engine
