#pragma once
// A value that crosses the Android bridge: nothing (a void result, an unset field), a Java string,
// or a Java object.

#include <memory>
#include <string>
#include <variant>

namespace sdk {

class JavaPeer;

using JavaValue = std::variant<std::monostate, std::string, std::shared_ptr<JavaPeer>>;

}  // namespace sdk
