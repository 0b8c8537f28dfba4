#pragma once
// The Java side of one object behind the bridge: its class and the methods it answers to.

#include <string_view>
#include <vector>

#include "sdk/android/JavaValue.h"

namespace sdk {

class JavaPeer {
  public:
    virtual ~JavaPeer() = default;
    virtual std::string_view className() const = 0;
    // Runs `method` with `args`; false when the class has no method of that name taking such
    // arguments (the bridge reports it, the caller hears nothing).
    virtual bool call(std::string_view method, const std::vector<JavaValue>& args) = 0;
};

}  // namespace sdk
