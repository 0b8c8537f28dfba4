#pragma once
// One reflected field, or one element of an array field, as the inspector edits it: read from the
// text that `print field` shows into what its widget holds (numbers, a name from a list, a text, an
// object's name), and written back as the text that `set` takes, so that an edit in the inspector
// and the same `set` line change the game alike.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
struct FieldInfo;
}  // namespace engine

namespace app {

class FieldValue {
  public:
    enum class Widget {
        Number,     // `numbers[0..count)`: a float, a 2d or 3d vector, a quaternion
        Colour,     // a vector named as a colour: red, green, blue
        Integer,    // `integer`: a 32-bit integer or a layer mask
        Toggle,     // `flag`
        Choice,     // `choice` of `choices`: an enumeration
        Text,       // `text`, as the string holds it
        Words,      // `text`, written as `set` takes it (an area's corners)
        MaybeText,  // `text` where `present`, else no string at all
        Reference,  // `text`: the name of the object referred to, empty for none
        Fixed,      // shown as it prints; no line sets it
    };

    // The field of `component` (element `element` of an array field).
    static FieldValue read(const engine::FieldInfo& field, const engine::Component& component,
                           std::optional<std::size_t> element = std::nullopt);

    // The value as `set` takes it (and `print field` prints it).
    std::string toText() const;

    Widget widget = Widget::Fixed;
    std::array<float, 4> numbers{};
    int count = 0;
    long long integer = 0;
    long long minimum = 0, maximum = 0;  // of `integer`
    bool flag = false;
    int choice = 0;
    std::vector<std::string> choices;
    std::string text;
    bool present = true;

  private:
    static FieldValue ofKind(const std::string& kind, const std::string& name,
                             const std::vector<std::string>& choices, const std::string& printed);
};

}  // namespace app
