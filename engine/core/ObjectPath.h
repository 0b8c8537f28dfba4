#pragma once
// An object's name as scripts and scene files write it: "Name", or "Parent/Child" for a child.

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class ObjectPath {
  public:
    explicit ObjectPath(std::string_view path);
    // The object has the path's last name and its parents, going up, the names before it.
    bool matches(const SceneObject& object) const;

  private:
    std::vector<std::string_view> parts_;
};

}  // namespace engine
