/*
 * Looks up a scene object by name or a component by type and turns a null result into a script
 * error, so callers get a reference they need not check.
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

}  // namespace app
