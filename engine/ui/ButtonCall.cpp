/*
 * Converts a button call between its JSON form and the struct, and to a line of text for display.
 * Reading is strict and checks all the keys before it touches the value.
 */
#include "engine/ui/ButtonCall.h"

namespace engine {

void FieldTraits<ButtonCall>::fromJson(const Json& j, ButtonCall& v, const RefResolver& r) {
    if (!j.is_object()) throw FieldError("expected {\"target\", \"component\", \"method\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A misspelt key such as "args" is an error here, rather than a call that quietly runs
        // without its argument.
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            throw FieldError("unknown key '" + it.key() + "' in a button call");
    }
    if (!j.contains("target") || !j.contains("component") || !j.contains("method"))
        throw FieldError("a button call needs target, component and method");
    FieldTraits<Ref<SceneObject>>::fromJson(j["target"], v.target, r);
    FieldTraits<std::string>::fromJson(j["component"], v.component, r);
    FieldTraits<std::string>::fromJson(j["method"], v.method, r);
    // `v` may hold an earlier call, so a missing "arg" must clear the old one.
    v.arg.reset();
    if (j.contains("arg")) FieldTraits<std::optional<std::string>>::fromJson(j["arg"], v.arg, r);
}

Json FieldTraits<ButtonCall>::toJson(const ButtonCall& v, const RefNamer& n) {
    Json j = Json::object();
    j["target"] = FieldTraits<Ref<SceneObject>>::toJson(v.target, n);
    j["component"] = v.component;
    j["method"] = v.method;
    // Tests presence and not content: an empty argument is still written, and so stays distinct
    // from none.
    if (v.arg) j["arg"] = *v.arg;
    return j;
}

std::string FieldTraits<ButtonCall>::toText(const ButtonCall& v) {
    std::string s = FieldTraits<Ref<SceneObject>>::toText(v.target) + "." + v.component + "." + v.method;
    if (v.arg) s += "(" + ValueText::quoted(*v.arg) + ")";
    return s;
}

}  // namespace engine
