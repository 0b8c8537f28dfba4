#pragma once
// Turns an object name written in a scene file or a script into the scene object it names.

#include <string_view>

namespace engine {

class SceneObject;

class RefResolver {
  public:
    virtual ~RefResolver() = default;
    // The object named `path` ("Name" or "Parent/Child"), or nullptr.
    virtual SceneObject* resolve(std::string_view path) const = 0;
};

}  // namespace engine
