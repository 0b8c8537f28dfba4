#pragma once
// Reads and writes one reflected field of a component by the path a script writes: `name`, or
// `name[N]` for element N of an array field. Every mistake is a ScriptError that says what is wrong.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {
class Component;
struct FieldInfo;
class RefResolver;
}  // namespace engine

namespace app {

class FieldAccess {
  public:
    // `componentName` is the component's type as the script named it, for messages.
    FieldAccess(engine::Component& component, const std::string& componentName, const std::string& path);

    // The value as `print field` shows it.
    std::string read() const;
    // Sets the value from text written as read() prints it; references resolve through `resolver`.
    void write(const std::string& value, const engine::RefResolver& resolver) const;

  private:
    // Throws unless the path names an element of an array field that exists.
    void checkElement(bool arrayField) const;

    engine::Component& component_;
    std::string path_;
    std::string name_;
    std::optional<std::size_t> index_;
    std::string indexText_;  // as written, for messages
    const engine::FieldInfo* field_ = nullptr;
};

}  // namespace app
