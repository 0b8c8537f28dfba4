#pragma once
// How a script names what it acts on: live scene objects by name (the first in load order,
// `Parent/Child` for a child) and their components by type. A name that is not there is a ScriptError.

#include <optional>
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
    // The shortest name that object() finds `o` by: its own, or with as many parents before it as it
    // takes; none when an earlier object of the same names hides it.
    static std::optional<std::string> nameOf(const engine::World& world, const engine::SceneObject& o);
};

}  // namespace app
