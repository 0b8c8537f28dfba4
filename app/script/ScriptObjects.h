#pragma once
// How a script names what it acts on: live scene objects by name (the first in load order,
// `Parent/Child` for a child) and their components by type. A name that is not there is a ScriptError.

#include <string>

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace app {

class ScriptObjects {
  public:
    static engine::SceneObject& object(const engine::World& world, const std::string& name);
    static engine::Component& component(engine::SceneObject& o, const std::string& type);
};

}  // namespace app
