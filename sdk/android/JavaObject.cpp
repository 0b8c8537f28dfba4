/*
 * Passes calls to the bridge, and drops them when the handle is empty.
 */
#include "sdk/android/JavaObject.h"

#include "sdk/android/AndroidBridge.h"

namespace sdk {

void JavaObject::call(std::string_view method, const std::vector<JavaValue>& args) const {
    if (peer_) bridge_->callMethod(*peer_, method, args);
}

}  // namespace sdk
