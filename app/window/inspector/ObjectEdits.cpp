/*
 * Applies the inspector's edits to the live objects and, while a recording runs, leaves a trace of
 * each in it. An edit that a script line can express goes through note() as that line; the rest go
 * through remark() as plain text. Apart from method calls, the change is made first, so a field
 * edit that throws records nothing.
 */
#include "app/window/inspector/ObjectEdits.h"

#include <cmath>

#include <stdexcept>

#include "app/Recorder.h"
#include "engine/core/Euler.h"
#include "engine/core/FieldError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueText.h"
#include "engine/core/WorldResolver.h"
#include "engine/runtime/Engine.h"

namespace app {

using engine::ValueText;

namespace {
std::string numbers(glm::vec3 v) {
    return ValueText::ofFloat(v.x) + " " + ValueText::ofFloat(v.y) + " " + ValueText::ofFloat(v.z);
}
// Angles within this of 0 (or 360) are no tilt.
bool level(float degrees) {
    // The remainder lies between -180 and 180, so 359.99995 becomes -0.00005 and counts as level,
    // while 180 doesn't.
    return std::fabs(std::remainder(degrees, 360.0f)) < 1e-4f;
}
}  // namespace

// The recorder is looked up once and may be null, which note() and remark() check.
ObjectEdits::ObjectEdits(engine::Engine& engine)
    : engine_(engine), recorder_(engine.services().find<Recorder>()) {}

void ObjectEdits::note(const engine::SceneObject& object, std::vector<std::string> words,
                       const std::string& rest) {
    if (!recorder_ || !recorder_->recording()) return;
    // A line can only be replayed if its object can be found by name, so an object without a
    // usable name gets a remark instead.
    const auto name = recorder_->nameOf(object);
    if (!name) {
        remark("the inspector changed '" + object.name() + "', which no name finds: " + words[0] + " " +
               rest);
        return;
    }
    // The object's name goes second, after the command: {"set", type, path} becomes set, name,
    // type, path. `words` must therefore hold at least the command.
    words.insert(words.begin() + 1, *name);
    recorder_->note(words, rest);
}

void ObjectEdits::remark(const std::string& text) {
    if (recorder_ && recorder_->recording()) recorder_->remark(text + " (no line replays this)");
}

void ObjectEdits::setField(engine::Component& component, const engine::FieldInfo& field,
                           std::optional<std::size_t> element, const std::string& text) {
    const std::string type(component.typeName());
    const std::string path = element ? field.name + "[" + std::to_string(*element) + "]" : field.name;
    // The field's own reading of the text, as a `set` line's is.
    const engine::WorldResolver resolver(engine_.world());
    try {
        if (element) {
            if (!field.elementFromText) throw engine::FieldError("not an array");
            field.elementFromText(component, *element, text, resolver);
        } else {
            field.fromText(component, text, resolver);
        }
    } catch (const engine::FieldError& e) {
        // The path tells the user which element failed, as in "cannot set points[2]: ...". The
        // caller has to catch this, unlike failures in call(), which are logged here.
        throw std::runtime_error("cannot set " + path + ": " + e.what());
    }
    // `set` finds a component by its type: a second one of the same type on the object it cannot name.
    if (component.object().getComponent(type) != &component) {
        remark("the inspector set " + path + " of the second " + type + " of '" + component.object().name() +
               "' to " + text);
        return;
    }
    note(component.object(), {"set", type, path}, text);
}

void ObjectEdits::place(engine::SceneObject& object, glm::vec3 position) {
    object.transform().setPosition(position);
    note(object, {"place"}, numbers(position));
}

void ObjectEdits::turn(engine::SceneObject& object, glm::vec3 eulerDegrees) {
    object.transform().setRotation(engine::Euler::toQuat(eulerDegrees));
    // A "turn" line carries only the angle about y, so it is used when x and z are level; 0 90 0
    // is noted as 90, but 10 90 0 becomes a remark.
    if (level(eulerDegrees.x) && level(eulerDegrees.z)) {
        note(object, {"turn"}, ValueText::ofFloat(eulerDegrees.y));
    } else {
        remark("the inspector turned '" + object.name() + "' to " + numbers(eulerDegrees));
    }
}

void ObjectEdits::scale(engine::SceneObject& object, glm::vec3 scale) {
    object.transform().setLocalScale(scale);
    remark("the inspector scaled '" + object.name() + "' to " + numbers(scale));
}

void ObjectEdits::setActive(engine::SceneObject& object, bool active) {
    object.setActive(active);
    remark("the inspector switched '" + object.name() + "' " + (active ? "on" : "off"));
}

void ObjectEdits::setEnabled(engine::Component& component, bool enabled) {
    component.setEnabled(enabled);
    remark("the inspector switched " + std::string(component.typeName()) + " of '" +
           component.object().name() + "' " + (enabled ? "on" : "off"));
}

void ObjectEdits::call(engine::Component& component, const std::string& method, const std::string* arg) {
    const std::string type(component.typeName());
    // Noted first: what the method does (a scene load, a quit) follows the line in the replay too.
    std::vector<std::string> words{"call", type, method};
    // A null `arg` means a call without an argument, which differs from an empty string: that one
    // is still added as a word.
    if (arg) words.push_back(*arg);
    note(component.object(), words, {});
    // The line is already noted at this point, so a call that fails stays in the recording.
    try {
        engine::TypeRegistry::call(component, method, arg);
    } catch (const std::exception& e) {
        engine_.log().error(type + "." + method + " failed: " + e.what());
    }
}

}  // namespace app
