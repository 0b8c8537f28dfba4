#pragma once
// The game's handle on a Java class behind the bridge, for its static fields. A handle on a class
// the bridge does not know reads nothing (the lookup logged it once).

#include <string>
#include <string_view>

#include "sdk/android/JavaObject.h"

namespace sdk {

class AndroidBridge;

class JavaClass {
  public:
    JavaClass() = default;
    JavaClass(AndroidBridge& bridge, std::string name) : bridge_(&bridge), name_(std::move(name)) {}

    explicit operator bool() const { return bridge_ != nullptr; }
    const std::string& name() const { return name_; }

    // A static String field; empty (and one log line) when there is none of that name and kind.
    std::string getStaticString(std::string_view field) const;
    // A static object field; an empty handle (and one log line) when there is none.
    JavaObject getStaticObject(std::string_view field) const;

  private:
    AndroidBridge* bridge_ = nullptr;
    std::string name_;
};

}  // namespace sdk
