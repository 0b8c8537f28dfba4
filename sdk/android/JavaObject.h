#pragma once
// The game's handle on a Java object behind the bridge. An empty handle (a class that could not
// be made, a field that held nothing) takes every call and does nothing: the fault was logged
// where the handle came from.

#include <memory>
#include <string_view>
#include <vector>

#include "sdk/android/JavaValue.h"

namespace sdk {

class AndroidBridge;
class JavaPeer;

class JavaObject {
  public:
    JavaObject() = default;
    JavaObject(AndroidBridge& bridge, std::shared_ptr<JavaPeer> peer)
        : bridge_(&bridge), peer_(std::move(peer)) {}

    explicit operator bool() const { return peer_ != nullptr; }
    // As an argument of another call.
    operator JavaValue() const { return peer_; }

    // Calls a method; nothing comes back to the game, whatever the Java side did.
    void call(std::string_view method, const std::vector<JavaValue>& args = {}) const;

  private:
    AndroidBridge* bridge_ = nullptr;
    std::shared_ptr<JavaPeer> peer_;
};

}  // namespace sdk
