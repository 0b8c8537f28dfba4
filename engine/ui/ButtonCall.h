#pragma once
// One method call a button makes when pressed: a component of an object, a method by name and an
// optional string argument. Written in scene files as
// {"target": "Wallet", "component": "MoneySave", "method": "ShowRewardedAd", "arg": "City"}.
// {"component": "GameObject", "method": "SetActive", "arg": "true"} switches the target on (or off).

#include <functional>
#include <optional>
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

struct ButtonCall {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    std::optional<std::string> arg;
};

template <>
struct FieldTraits<ButtonCall> {
    static constexpr const char* kind = "button call";
    static void fromJson(const Json& j, ButtonCall& v, const RefResolver& r);
    static std::string toText(const ButtonCall& v);
    static Json toJson(const ButtonCall& v, const RefNamer& n);
    static void fromText(std::string_view s, ButtonCall&, const RefResolver&) {
        throw FieldError("a button call is set in the scene file, not as '" + std::string(s) + "'");
    }
};

// Found by argument-dependent lookup when a copied hierarchy redirects its references.
inline void remapValue(ButtonCall& c, const std::function<Object*(Object*)>& map) {
    if (c.target) c.target = static_cast<SceneObject*>(map(c.target.get()));
}

}  // namespace engine
