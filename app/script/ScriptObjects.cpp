/*
 * Turns the names a script writes into live objects and components, throwing a ScriptError where
 * the lookup gives null, and finds for an object the name that leads back to it.
 */
#include "app/script/ScriptObjects.h"

#include "app/script/ScriptError.h"
#include "engine/core/World.h"

namespace app {

engine::SceneObject& ScriptObjects::object(const engine::World& world, const std::string& name) {
    engine::SceneObject* o = world.findObject(name);
    if (!o) throw ScriptError("no object named '" + name + "'");
    return *o;
}

engine::Component& ScriptObjects::component(engine::SceneObject& o, const std::string& type) {
    engine::Component* c = o.getComponent(type);
    if (!c) throw ScriptError("object '" + o.name() + "' has no component " + type);
    return *c;
}

std::optional<std::string> ScriptObjects::nameOf(const engine::World& world, const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* at = &o;;) {
        // Addresses are compared because an earlier namesake may answer: for a second `Door` under
        // `Hall`, `Door` finds the first, so `Hall/Door` is tried next.
        if (world.findObject(path) == &o) return path;
        at = at->parent();
        if (!at) return std::nullopt;
        path = at->name() + "/" + path;
    }
}

}  // namespace app
