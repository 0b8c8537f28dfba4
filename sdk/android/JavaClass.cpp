/*
 * Reads static fields through the bridge and unwraps them into a string or an object handle.
 */
#include "sdk/android/JavaClass.h"

#include "sdk/android/AndroidBridge.h"

namespace sdk {

std::string JavaClass::getStaticString(std::string_view field) const {
    if (!bridge_) return {};
    const JavaValue value = bridge_->staticField(name_, field, "String");
    // A miss comes back as a value holding nothing, so this pointer is null and the result is an
    // empty string.
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

JavaObject JavaClass::getStaticObject(std::string_view field) const {
    if (!bridge_) return {};
    const JavaValue value = bridge_->staticField(name_, field, "Object");
    const auto* peer = std::get_if<std::shared_ptr<JavaPeer>>(&value);
    return peer ? JavaObject(*bridge_, *peer) : JavaObject();
}

}  // namespace sdk
